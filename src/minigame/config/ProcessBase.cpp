/*
 * Loads one table row into a keyed map and hands it out on request. fillFromTable runs first and
 * may leave the map empty; getGameConfig then makes a default row through the same virtual
 * createModel, so both paths give the subclass's row type.
 */
#include "minigame/config/ProcessBase.h"

#include "engine/base/Log.h"
#include "minigame/CSVParse.h"
#include "minigame/config/ConfigModelBase.h"

namespace {
constexpr const char* kTag = "FyxUtils";
}

ProcessBase::~ProcessBase() = default;

ConfigModelBase* ProcessBase::createModel() const { return ConfigModelBase::create(); }

bool ProcessBase::fillFromTable(const std::string& file) {
    tableFile_ = file;
    CSVParse table(",");
    if (!table.openFile(file)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "ProcessBase::fillFromTable",
                    (file + " cannot be read, the game falls back to the defaults").c_str());
        return true;
    }
    // Two rows are the minimum because row 0 is the header.
    if (table.getRowCount() < 2) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "ProcessBase::fillFromTable",
                    (file + " has no data row, the game falls back to the defaults").c_str());
        return true;
    }
    // Row 1 is the configuration; later rows are not used.
    ConfigModelBase* row = createModel();
    if (!row) return true;
    row->readRow(table, 1, file);
    // A row already kept wins: filling again does not replace it.
    if (models_.find(kConfigKey) == models_.end()) models_[kConfigKey] = row;
    return true;
}

ConfigModelBase* ProcessBase::getGameConfig() {
    auto it = models_.find(kConfigKey);
    if (it != models_.end() && it->second) return it->second.get();
    engine::Ref<ConfigModelBase> defaults = createModel();
    if (!defaults) defaults = ConfigModelBase::create();
    // Keeping the row makes later calls answer the same object and keeps the returned raw pointer
    // alive.
    models_[kConfigKey] = defaults;
    return defaults.get();
}
