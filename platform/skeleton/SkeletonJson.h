#pragma once
/// @file SkeletonJson.h
/// Reads skeleton data from skeleton JSON (the 3.x-style layout of common 2D skeletal-animation
/// tools) at a load scale, with region attachments from an atlas.
///
/// Threads: a reader touches only its own state, the atlas (read only) and engine::FileUtils'
/// thread-safe reads, and makes no texture, so it may run on a worker thread; the data it answers
/// is made with `new` and held by the returned Ref (never autoreleased).
///
/// The load scale multiplies every length and position: bone x, y and length, attachment x, y,
/// width and height, translate keys, and the skeleton's declared bounds. Angles, scales, shears,
/// colours and times are not scaled.
///
/// The subset read (our own skeleton files stay inside it; anything else is ignored):
///
///     {
///       "skeleton": { "x", "y", "width", "height" },        all optional
///       "bones": [ { "name", "parent", "length", "x", "y", "rotation",
///                    "scaleX", "scaleY", "shearX", "shearY" } ],
///                 parents are listed before their children; only "name" is required;
///                 defaults 0, scales 1; "transform" other than "normal" is read as "normal"
///       "slots": [ { "name", "bone", "color": "rrggbbaa", "attachment", "blend" } ],
///                 "blend": normal, additive, multiply or screen; list order is the draw order
///       "skins": { "<skin>": { "<slot>": { "<attachment>": {
///                    "type": "region" (or absent), "name", "path",
///                    "x", "y", "rotation", "scaleX", "scaleY", "width", "height",
///                    "color": "rrggbbaa" } } } },
///                 also accepted as an array [ { "name", "attachments": { "<slot>": … } } ];
///                 the region is "path", else "name", else the attachment's own name; width
///                 and height default to the region's original size; a skin named "default"
///                 is the default skin
///       "events": { "<event>": { "int", "float", "string" } },
///       "animations": { "<animation>": {
///         "bones": { "<bone>": {
///             "rotate":    [ { "time", "angle", curve } ],            degrees added to setup
///             "translate": [ { "time", "x", "y", curve } ],           added to setup, scaled
///             "scale":     [ { "time", "x", "y", curve } ],           multiplies setup
///             "shear":     [ { "time", "x", "y", curve } ] } },       added to setup
///         "slots": { "<slot>": {
///             "attachment": [ { "time", "name" } ],                   name null: empty slot
///             "color":      [ { "time", "color": "rrggbbaa", curve } ] } },
///         "drawOrder": [ { "time", "offsets": [ { "slot", "offset" } ] } ],
///                 offsets in slot order, each moving a slot by that many places; no
///                 offsets: the setup order ("draworder" is accepted too)
///         "events": [ { "time", "name", "int", "float", "string" } ] } }
///     }
///
/// curve: absent (linear), "stepped", "linear", a Bézier as [cx1, cy1, cx2, cy2], or the number
/// cx1 with fields "c2", "c3", "c4" (cy1, cx2, cy2; defaults 0, 1, 1). It shapes the way from its
/// key to the next. Keys out of time order are sorted (logged). A missing "time" is 0.
///
/// Not read: meshes, bounding boxes, paths, points, clipping and other attachment types, IK,
/// transform and path constraints, deform and two-colour timelines. They are logged once per
/// item and skipped.
///
/// Bad input degrades and is logged with the source name (tag "skeleton"): a field of the wrong
/// type takes its default; a bone with an unknown parent, a slot on an unknown bone, an
/// attachment on an unknown slot or with a region the atlas lacks, a timeline for an unknown
/// bone or slot, an event key of an undeclared event, or a draw-order key with a bad offset is
/// skipped (with whatever depends on it). Text that is not JSON, or whose top level is not an
/// object, answers null.

#include <string>

#include "engine/base/Ref.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonJson {
public:
    /// A reader whose region attachments show regions of atlas (retained by each attachment made;
    /// null: region attachments are skipped, logged once per file). Scale: see the file comment;
    /// one that is not positive and finite is logged and read as 1.
    explicit SkeletonJson(Atlas* atlas, float scale = 1.f);

    void setScale(float scale);
    float scale() const { return scale_; }

    /// Reads a skeleton file (a relative name goes through engine::FileUtils' search folders).
    /// Null (logged) when it cannot be read or is not a JSON object.
    engine::Ref<SkeletonData> readFile(const std::string& path) const;
    /// Reads skeleton JSON text; sourceName names it in log lines and in the data.
    engine::Ref<SkeletonData> readText(const std::string& json, const std::string& sourceName = "<skeleton text>") const;

private:
    engine::Ref<Atlas> atlas_;
    float scale_ = 1.f;
};

}  // namespace skeleton
