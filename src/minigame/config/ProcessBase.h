#pragma once
/// @file ProcessBase.h
/// The configuration of one attraction: the rows read from its balance table, keyed by name. The
/// only key used is "config", the table's first data row (row 1; row 0 is the header, later rows
/// are not used).
///
///     engine::Ref<P001Model> config = GameManager::sharedGameManager()->getP001Config()->getGameModel();
///
/// A missing, unreadable or empty table leaves no row; getGameConfig then answers a row of the
/// game's defaults (logged once, when the table is read), so a game always has a configuration.
///
/// Ownership: a reference-counted engine object, handed out autoreleased by the subclasses'
/// factories. The map retains its rows; a game retains the row it keeps.

#include <map>
#include <string>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

class ConfigModelBase;

class ProcessBase : public engine::Object {
public:
    /// The key of the configuration row.
    static constexpr const char* kConfigKey = "config";

    ~ProcessBase() override;

    /// The row under "config"; when the table gave none, a row of defaults (made now and kept).
    /// Never null.
    ConfigModelBase* getGameConfig();
    /// Every row kept, by key.
    const std::map<std::string, engine::Ref<ConfigModelBase>>& getModels() const { return models_; }
    /// The table this configuration was read from ("" before filling).
    const std::string& getTableFile() const { return tableFile_; }

protected:
    ProcessBase() = default;

    /// Reads the table file and keeps its first data row under "config". A table that cannot be
    /// read or has no data row is logged ("... falls back to the defaults") and leaves the map
    /// empty. Answers true: filling never fails.
    bool fillFromTable(const std::string& file);
    /// A new row holding this game's defaults (autoreleased). The base makes a ConfigModelBase.
    virtual ConfigModelBase* createModel() const;

private:
    std::map<std::string, engine::Ref<ConfigModelBase>> models_;
    std::string tableFile_;
};
