#pragma once
/// @file FyxSpritePList.h
/// A framework sprite laid out by a property list: its own picture ("filename") and attributes,
/// and its named sub-sprites and rectangles (see FyxNodePList.h for the file).
///
///     FyxSpritePList* dialog = FyxSpritePList::create("infoDialog/dialog.plist", false);
///     dialog->setSubSpriteOnClick("btnClose", this, &Title::onCloseInfo, -200);

#include <string>

#include "fyx/nodes/FyxSprite.h"
#include "fyx/plistnode/FyxNodePList.h"

class FyxSpritePList : public FyxSprite, public FyxNodePList {
public:
    /// An autoreleased sprite read from file; with lazy every picture shows the placeholder
    /// "base/none.png" until loaded (loadSpriteTexture or loadVisibleSpriteTexture). Null
    /// (logged) when the file cannot be read, is empty or is malformed.
    static FyxSpritePList* create(const std::string& file, bool lazy);

    /// This sprite.
    engine::Node* getNodeInstance() override { return this; }
    /// Reads the file (see create). Answers false, with no sub-nodes left, on failure.
    virtual bool initFromPListFile(const std::string& file, bool lazy);
    /// Loads this sprite's own picture, then every visible sub-sprite's.
    void loadVisibleSpriteTexture(bool async) override;

protected:
    FyxSpritePList();
};
