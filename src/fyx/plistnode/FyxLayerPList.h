#pragma once
/// @file FyxLayerPList.h
/// A framework layer laid out by a property list: its attributes and its named sub-sprites and
/// rectangles (see FyxNodePList.h for the file). The root has no picture; "filename" and
/// "opacity" of the root are not used.

#include <string>

#include "fyx/nodes/FyxLayer.h"
#include "fyx/plistnode/FyxNodePList.h"

class FyxLayerPList : public FyxLayer, public FyxNodePList {
public:
    /// An autoreleased layer read from file (lazy as FyxSpritePList::create). Null (logged) when
    /// the file cannot be read, is empty or is malformed.
    static FyxLayerPList* create(const std::string& file, bool lazy);

    /// This layer.
    engine::Node* getNodeInstance() override { return this; }
    /// Removes every child and reads the file. Answers false, with no sub-nodes left, on failure.
    virtual bool initFromPListFile(const std::string& file, bool lazy);

protected:
    FyxLayerPList();
};
