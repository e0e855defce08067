#pragma once
/// @file JsonNodeType.h
/// The widget kinds of a UI scene file, named by a widget's "classname".

/// What `FyxLayerJson::getJsonNodeType` answers for a widget or options object. Any class name
/// not listed here is JsonNodeTypeOther, and such a widget is skipped with its whole subtree.
enum JsonNodeType : int {
    JsonNodeTypeOther = 0,        ///< unknown kind: nothing is made
    JsonNodeTypePanel = 1,        ///< "Panel": a FyxLayer
    JsonNodeTypeImageView = 2,    ///< "ImageView": a FyxSprite
    JsonNodeTypeButton = 3,       ///< "Button": a FyxButton
    JsonNodeTypeLabel = 4,        ///< "Label": an engine::LabelTTF
    JsonNodeTypeSpineView = 5,    ///< "YolSpineView": a FyxSkeletonAnimation
    JsonNodeTypeLabelBMFont = 6,  ///< "LabelBMFont": an engine::LabelBMFont
    JsonNodeTypeScrollView = 7,   ///< "ScrollView": a FyxHScrollLayer or FyxVScrollLayer
    JsonNodeTypeListView = 8,     ///< "ListView": the same
    JsonNodeTypePageView = 9,     ///< "PageView": the same, paged
};
