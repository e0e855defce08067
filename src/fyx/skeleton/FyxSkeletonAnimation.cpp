/*
 * Builds skeleton nodes, relays the runtime's track events to the game's handlers and swaps
 * pictures into slots. Every factory and both clone methods end in make, which fills atlas pages
 * before the constructor runs and hooks up the listeners; the callers then record file names and
 * shared data. Slot pictures take one path: any source is turned into a one-region atlas, and
 * slotPictures_ keeps what each dressed slot shows. Position queries by name look up the slot or
 * bone and pass the pointer, null included, to the overload that does the work.
 */
#include "fyx/skeleton/FyxSkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/touch/Touch.h"
#include "fyx/skeleton/FyxSlotTextureRegistry.h"
#include "skeleton/SkeletonJson.h"

namespace {

constexpr const char* kTag = "FyxUtils";
/// The region every slot picture made here is called, in its one-page atlas.
constexpr const char* kSlotRegionName = "fyxattachment";
// Pi / 180. Region rotation is in degrees while std::cos and std::sin take radians: 90 becomes
// about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

// The message goes in as an argument, not as the format, so a '%' in a file name is printed as it
// stands.
void logLine(const char* function, const std::string& message) {
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s", function, message.c_str());
}

/// "64.000000": how the one-page atlas writes sizes.
std::string atlasNumber(float v) { return std::to_string(v); }

}  // namespace

// --- Making -------------------------------------------------------------------------------------

FyxSkeletonAnimation::FyxSkeletonAnimation(skeleton::SkeletonData* data, skeleton::Atlas* atlas)
    : skeleton::SkeletonNode(data, atlas) {
    // These three listeners are the only link between the runtime and the handlers here: without
    // the first getAnimationName stays empty, without the other two the completion and user-event
    // handlers are never called.
    setStartListener(TrackHandler(this, &FyxSkeletonAnimation::onTrackStart));
    setCompleteListener(TrackHandler(this, &FyxSkeletonAnimation::onTrackComplete));
    setEventListener(EventHandler(this, &FyxSkeletonAnimation::onTrackUserEvent));
}

FyxSkeletonAnimation::~FyxSkeletonAnimation() = default;

FyxSkeletonAnimation* FyxSkeletonAnimation::make(skeleton::SkeletonData* data, skeleton::Atlas* atlas) {
    // Pages named after a registered texture take it; the node's constructor loads the rest
    // from their image files.
    if (data) FyxSkeletonData::fillPagesFromRegistry(*data, atlas);
    // Autoreleased, so a caller that wants to keep the node must retain it or add it to a parent
    // before the pool drains.
    auto* node = new FyxSkeletonAnimation(data, atlas);
    node->autorelease();
    return node;
}

FyxSkeletonAnimation* FyxSkeletonAnimation::createWithFile(const std::string& skeletonDataFile,
                                                           const std::string& atlasFile, float scale) {
    // The local Ref keeps the atlas alive while the node is made. An unreadable atlas is only
    // logged: the skeleton is still read, with a null atlas.
    engine::Ref<skeleton::Atlas> atlas = skeleton::Atlas::createFromFile(atlasFile);
    if (!atlas) logLine("createWithFile", "atlas '" + atlasFile + "' cannot be read; its pictures are not shown");
    FyxSkeletonAnimation* node = createWithFile(skeletonDataFile, atlas.get(), scale);
    // Set here because the overload called above gets only the atlas object and cannot know its
    // file name.
    node->atlasFile_ = atlasFile;
    return node;
}

FyxSkeletonAnimation* FyxSkeletonAnimation::createWithFile(const std::string& skeletonDataFile, skeleton::Atlas* atlas,
                                                           float scale) {
    engine::Ref<skeleton::SkeletonData> data = skeleton::SkeletonJson(atlas, scale).readFile(skeletonDataFile);
    if (!data) logLine("createWithFile", "skeleton '" + skeletonDataFile + "' cannot be read; the node is empty");
    FyxSkeletonAnimation* node = make(data.get(), atlas);
    // Recorded even when the read failed, so an empty node still tells which file was asked for.
    node->skeletonDataFile_ = skeletonDataFile;
    node->ownsSkeletonData_ = true;
    return node;
}

FyxSkeletonAnimation* FyxSkeletonAnimation::createWithData(FyxSkeletonData* data) {
    if (!data) {
        logLine("createWithData", "no skeleton data; the node is empty");
        return make(nullptr, nullptr);
    }
    // The node draws from the runtime data and atlas inside the shared object; sharedData_ keeps
    // the object itself, which clone later uses to choose its factory.
    FyxSkeletonAnimation* node = make(data->getSkeletonData(), data->getAtlas());
    node->sharedData_ = data;
    node->skeletonDataFile_ = data->getSkeletonDataFile();
    node->atlasFile_ = data->getAtlasFile();
    return node;
}

// File names stay empty here, the shared data null and isOwnsSkeletonData false, since nothing
// tells where the data came from.
FyxSkeletonAnimation* FyxSkeletonAnimation::createWithData(skeleton::SkeletonData* data, skeleton::Atlas* atlas) {
    if (!data) logLine("createWithData", "no skeleton data; the node is empty");
    return make(data, atlas);
}

// --- Animation ----------------------------------------------------------------------------------

skeleton::TrackEntry* FyxSkeletonAnimation::playAnimation(const std::string& name, bool loop, int track) {
    return setAnimation(track, name, loop);
}

skeleton::TrackEntry* FyxSkeletonAnimation::addAnimation(const std::string& name, bool loop, int track, float delay) {
    // Qualified because this class's own addAnimation hides the base one: an unqualified call
    // would look only at the overload here, whose arguments come in another order.
    return skeleton::SkeletonNode::addAnimation(track, name, loop, delay);
}

// The name in startedAnimations_ is left alone, so getAnimationName still answers after the track
// is cleared while getPlayingAnimationName does not.
void FyxSkeletonAnimation::stopAnimation(int track) { clearTrack(track); }

void FyxSkeletonAnimation::clearAllAnimation() { clearTracks(); }

const skeleton::Animation* FyxSkeletonAnimation::getAnimation(const std::string& name) const {
    return getData()->findAnimation(name);
}

void FyxSkeletonAnimation::setAnimationMix(const std::string& from, const std::string& to, float duration) {
    setMix(from, to, duration);
}

void FyxSkeletonAnimation::setAnimationMix(const char* const* names, int count, float duration) {
    // A null array or a count of zero or less sets no mix at all.
    if (!names || count <= 0) return;
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) {
        // Null entries are skipped, as a std::string must not be built from a null pointer; the
        // remaining names still pair up with one another.
        if (names[i]) list.emplace_back(names[i]);
    }
    setAnimationMix(list, duration);
}

// Sets both directions of each pair, as a mix from a to b says nothing of b to a. Three different
// names give six calls; a single name gives none. A repeated name only repeats the same settings.
void FyxSkeletonAnimation::setAnimationMix(const std::vector<std::string>& names, float duration) {
    for (const std::string& from : names) {
        for (const std::string& to : names) {
            if (from != to) setMix(from, to, duration);
        }
    }
}

bool FyxSkeletonAnimation::isSkeletonAniCompleted(int track) const { return isTrackComplete(track); }

bool FyxSkeletonAnimation::isAnimationLoop(int track) const {
    const skeleton::TrackEntry* entry = getCurrent(track);
    return entry && entry->loop();
}

std::string FyxSkeletonAnimation::getPlayingAnimationName(int track) const { return currentAnimationName(track); }

std::string FyxSkeletonAnimation::getAnimationName(int track) const {
    // Looked up with find, as operator[] is not available on a const map and would add an empty
    // entry for a track that never started.
    auto it = startedAnimations_.find(track);
    return it == startedAnimations_.end() ? std::string() : it->second;
}

void FyxSkeletonAnimation::onTrackStart(skeleton::SkeletonNode*, int track) {
    // Overwrites the track's last name; no code here erases an entry. The name comes from the
    // event being delivered, so nothing is recorded when there is none.
    if (const skeleton::TrackEvent* event = currentTrackEvent()) startedAnimations_[track] = event->animationName();
}

void FyxSkeletonAnimation::onTrackComplete(skeleton::SkeletonNode*, int track) {
    const CompletedHandler handler = onCompleted_;  // a copy: the handler may replace itself
    handler(this, track);
}

void FyxSkeletonAnimation::onTrackUserEvent(skeleton::SkeletonNode*, int track, const skeleton::Event& event) {
    // Copied for the same reason as in onTrackComplete: the handler may set another one while it
    // runs.
    const EventsTriggerHandler handler = onEventsTrigger_;
    handler(this, event.name(), event.floatValue, event.intValue, event.stringValue, track);
}

// --- Slot pictures ------------------------------------------------------------------------------

bool FyxSkeletonAnimation::dropSlotPicture(int slotIndex) {
    // The first match is enough, because setSlotTexture drops a slot's old entry before adding a
    // new one. Erasing releases the attachment and atlas references but does not touch the slot,
    // so the caller has to give the slot its next attachment or empty it.
    auto it = std::find_if(slotPictures_.begin(), slotPictures_.end(),
                           [slotIndex](const SlotPicture& p) { return p.slotIndex == slotIndex; });
    if (it == slotPictures_.end()) return false;
    slotPictures_.erase(it);
    return true;
}

bool FyxSkeletonAnimation::setSlotTexture(const std::string& slotName, const std::string& imageFile,
                                          const std::string& textureFormat) {
    // Works in two stages: first the texture and its atlas are prepared and checked, with each
    // failure returning before the slot is touched, then the slot's picture is exchanged.
    skeleton::Slot* slot = findSlot(slotName);
    if (!slot) return false;  // callers dress every skeleton alike; a slot it lacks is not an error
    // The atlas text below is read line by line, so a line break in either string would split its
    // line and shift the fields after it. An empty name would leave the page without its name
    // line.
    if (imageFile.empty() || imageFile.find_first_of("\r\n") != std::string::npos ||
        textureFormat.find_first_of("\r\n") != std::string::npos) {
        logLine("setSlotTexture", "unusable image name '" + imageFile + "'; slot '" + slotName + "' unchanged");
        return false;
    }

    // One page named after the image, holding one region that covers it. Built in a string that
    // grows with the name, so a long path never overflows or truncates the atlas.
    engine::Texture2D* texture = FyxSlotTextureRegistry::_getSlotAttachmentTexture(imageFile);
    // The registry comes first because the name may be a key and not a file, as when the texture
    // overload below calls this method.
    if (!texture) texture = engine::TextureCache::shared()->addImage(imageFile);
    if (!texture) {
        logLine("setSlotTexture", "picture '" + imageFile + "' cannot be loaded; slot '" + slotName + "' unchanged");
        return false;
    }
    const engine::Size size = texture->getContentSize();
    // The same numbers serve as size and orig, with offset 0, so the region is the whole untrimmed
    // picture. A 64 by 32 texture writes "64.000000, 32.000000" on both lines.
    const std::string w = atlasNumber(size.width), h = atlasNumber(size.height);
    std::string text;
    // Room for the fixed lines and the two variable strings. It only saves reallocations; the
    // string still grows if the text is longer.
    text.reserve(160 + imageFile.size() + textureFormat.size());
    text += "\n";
    text += imageFile + "\n";
    text += "format: " + textureFormat + "\n";
    text += "filter: Nearest,Nearest\n";
    text += "repeat: none\n";
    text += std::string(kSlotRegionName) + "\n";
    text += "  rotate: false\n";
    text += "  xy: 0, 0\n";
    text += "  size: " + w + ", " + h + "\n";
    text += "  orig: " + w + ", " + h + "\n";
    text += "  offset: 0, 0\n";
    text += "  index: -1\n";
    engine::Ref<skeleton::Atlas> atlas = skeleton::Atlas::createFromText(text, "", "setSlotTexture " + imageFile);
    // Checked together, since the code after this uses page 0 and the region by name without
    // asking again.
    if (!atlas || atlas->pageCount() != 1 || !atlas->findRegion(kSlotRegionName)) {
        logLine("setSlotTexture", "no atlas for picture '" + imageFile + "'; slot '" + slotName + "' unchanged");
        return false;
    }
    // Gives the page the texture found above, so that a picture known only by a registry key is
    // shown without any image file.
    atlas->setPageTexture(0, texture);
    if (atlas->page(0).magFilter == "Nearest") texture->setAliasTexParameters();

    // The picture made here before lets go of its attachment and atlas as the new one goes in.
    const int slotIndex = slot->data().index;
    dropSlotPicture(slotIndex);
    skeleton::RegionAttachment* attachment = getSkeleton()->setSlotRegion(slotName, atlas.get(), kSlotRegionName);
    if (!attachment) return false;  // logged by the skeleton
    // The entry holds references to both attachment and atlas, and its index lets a later
    // setSlotTexture or clearSlotTexture find it again.
    slotPictures_.push_back(SlotPicture{slotIndex, engine::Ref<skeleton::RegionAttachment>(attachment), atlas});
    return true;
}

bool FyxSkeletonAnimation::setSlotTexture(skeleton::Slot* slot, const std::string& imageFile,
                                          const std::string& textureFormat) {
    return slot ? setSlotTexture(slot->data().name, imageFile, textureFormat) : false;
}

bool FyxSkeletonAnimation::setSlotTexture(const std::string& slotName, engine::Texture2D* texture) {
    if (!findSlot(slotName)) return false;
    if (!texture) {
        logLine("setSlotTexture", "no texture; slot '" + slotName + "' unchanged");
        return false;
    }
    // The texture is passed to the file overload under one fixed key, so both kinds of source
    // share the same atlas building. The key is taken out again whether or not the picture was
    // shown; otherwise a later lookup under it would find this texture.
    const std::string key = FyxSlotTextureRegistry::kSlotTextureKey;
    // Cleared first so that this texture, not a stale registration, is the one found.
    FyxSlotTextureRegistry::_removeSlotAttachmentTexture(key);
    FyxSlotTextureRegistry::_addSlotAttachmentTexture(key, texture);
    const bool shown = setSlotTexture(slotName, key, "RGBA8888");
    FyxSlotTextureRegistry::_removeSlotAttachmentTexture(key);
    return shown;
}

bool FyxSkeletonAnimation::setSlotTexture(skeleton::Slot* slot, engine::Texture2D* texture) {
    return slot ? setSlotTexture(slot->data().name, texture) : false;
}

void FyxSkeletonAnimation::clearSlotTexture(const std::string& slotName) {
    skeleton::Slot* slot = findSlot(slotName);
    if (!slot) return;
    dropSlotPicture(slot->data().index);
    // Runs also when the slot shows its own attachment and not a picture made here. The setup
    // attachment is not put back; the slot is simply empty.
    slot->setAttachment(nullptr);
}

void FyxSkeletonAnimation::clearSlotTexture(skeleton::Slot* slot) {
    if (slot) clearSlotTexture(slot->data().name);
}

// --- Slot and bone positions --------------------------------------------------------------------

engine::Vec2 FyxSkeletonAnimation::getSlotAnchorPoint(const std::string& slotName) const {
    return getSlotAnchorPoint(findSlot(slotName));
}

engine::Vec2 FyxSkeletonAnimation::getSlotAnchorPoint(const skeleton::Slot* slot) const {
    // The type is tested before the static_cast below, which is only valid for a region
    // attachment; any other kind of attachment answers (0, 0).
    if (!slot || !slot->attachment() || slot->attachment()->type() != skeleton::AttachmentType::Region) return {};
    const auto* region = static_cast<const skeleton::RegionAttachment*>(slot->attachment());
    // The region stores where its centre lies from the bone, so the bone lies at (-x, -y) from the
    // centre. Turning that by minus the rotation gives picture axes. With x 10, y 0 and rotation
    // 90, px is 0 and py is 10.
    const float r = region->rotation * kDegreesToRadians;
    const float c = std::cos(r), s = std::sin(r);
    // The bone origin seen from the picture's centre, in the picture's own (unrotated) axes.
    const float px = -region->x * c + -region->y * s;
    const float py = -region->y * c - -region->x * s;
    const float w = region->width * region->scaleX, h = region->height * region->scaleY;
    // Dividing by the scaled size and adding 0.5 moves the origin from centre to bottom-left. With
    // x 10, y 0, no rotation, size 40 by 20 and scale 1, the result is (-10 / 40 + 0.5, 0.5) =
    // (0.25, 0.5). A zero side would divide by zero, so it answers the middle.
    return {w != 0.f ? px / w + 0.5f : 0.5f, h != 0.f ? py / h + 0.5f : 0.5f};
}

bool FyxSkeletonAnimation::getSlotInfo(const std::string& slotName, engine::Vec2& anchor, engine::Vec2& position,
                                       engine::Size& size, float& rotation) const {
    return getSlotInfo(findSlot(slotName), anchor, position, size, rotation);
}

bool FyxSkeletonAnimation::getSlotInfo(const skeleton::Slot* slot, engine::Vec2& anchor, engine::Vec2& position,
                                       engine::Size& size, float& rotation) const {
    // Returns before the first assignment, which is what keeps the outputs untouched for a null
    // slot.
    if (!slot) return false;
    anchor = getSlotAnchorPoint(slot);
    position = getSlotWorldPosition(slot);
    // Zero unless a region is attached, so an empty slot still succeeds with size (0, 0). The size
    // leaves out the region's scale: width 40 at scaleX 2 is reported as 40.
    size = engine::Size();
    if (slot->attachment() && slot->attachment()->type() == skeleton::AttachmentType::Region) {
        const auto* region = static_cast<const skeleton::RegionAttachment*>(slot->attachment());
        size = engine::Size(region->width, region->height);
    }
    rotation = slot->bone().rotation;
    return true;
}

engine::Vec2 FyxSkeletonAnimation::getSlotWorldPosition(const std::string& slotName) const {
    return getSlotWorldPosition(findSlot(slotName));
}

engine::Vec2 FyxSkeletonAnimation::getSlotWorldPosition(const skeleton::Slot* slot) const {
    return getBoneWorldPosition(slot ? &slot->bone() : nullptr);
}

engine::Vec2 FyxSkeletonAnimation::getBoneWorldPosition(const std::string& boneName) const {
    return getBoneWorldPosition(findBone(boneName));
}

engine::Vec2 FyxSkeletonAnimation::getBoneWorldPosition(const skeleton::Bone* bone) const {
    engine::Vec2 p = getPosition();
    if (!bone) return p;
    // A skeleton without a bone named "root" just skips this term. With the node at (100, 50),
    // root at (0, 0) and the bone at (10, 20), the answer is (110, 70).
    if (const skeleton::Bone* root = findBone("root")) p = p + root->worldPosition();
    return p + bone->worldPosition();
}

// --- Framework node -----------------------------------------------------------------------------

void FyxSkeletonAnimation::setTouchAbleSize(engine::Size size) {
    const engine::Vec2 anchor = getAnchorPoint();
    // Offsets the rectangle by the anchor as it is now; a later anchor change does not move it. A
    // size of 100 by 50 with anchor (0.5, 0.5) gives (-50, -25, 100, 50).
    setCustomizeTouchRect(engine::Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height), true);
}

void FyxSkeletonAnimation::addTouchDelegate() { registerTouchDelegates(); }

bool FyxSkeletonAnimation::containsTouchLocation(engine::Touch* touch) {
    if (!touch) return false;
    if (hasCustomizeTouchRect()) return FyxBase::containsTouchLocation(touch);
    engine::Vec2 p = touch->getLocation();
    // The bounding box is in the parent's space, so the touch is brought there too. Without a
    // parent the location is compared as it comes.
    if (engine::Node* parent = getParent()) p = parent->convertToNodeSpace(p);
    return getBoundingBox().containsPoint(p);
}

engine::Size FyxSkeletonAnimation::getContentScaleSize() { return getBoundingBox().size; }

engine::Rect FyxSkeletonAnimation::getContentRectInWorld() {
    const engine::Rect box = getBoundingBox();
    engine::Node* parent = getParent();
    // Only the parent's transform is applied, because the box already includes the node's own;
    // using the node's transform would count it twice.
    return parent ? parent->nodeToWorldTransform().apply(box) : box;
}

engine::Rect FyxSkeletonAnimation::getContentRectNotTransform() {
    return worldToNodeTransform().apply(getContentRectInWorld());
}

void FyxSkeletonAnimation::setColor2(engine::Color3B color) {
    // Kept apart from the node's tint, so getColor2 and clones answer the colour last set here
    // even if setColor was called since.
    color2_ = color;
    setColor(color);
}

void FyxSkeletonAnimation::runActionFadeIn(float duration, float delay, bool showHidden, int, bool stopActions) {
    // Stops every action on the node, not just earlier fades, and must come before runAction or it
    // would stop the new sequence too.
    if (stopActions) stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay)};
    // Placed after the delay so that a hidden node stays hidden while it waits. With delay 0.5 and
    // duration 0.3 it appears at 0.5 s and the fade ends at 0.8 s.
    if (showHidden) steps.push_back(engine::Show::create());
    steps.push_back(engine::FadeIn::create(duration));
    runAction(engine::Sequence::create(steps));
}

void FyxSkeletonAnimation::runActionFadeOut(float duration, float delay, bool hide, int, bool stopActions) {
    if (stopActions) stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay), engine::FadeOut::create(duration)};
    // Last in the sequence, since hiding any earlier would cut the fade off.
    if (hide) steps.push_back(engine::Hide::create());
    runAction(engine::Sequence::create(steps));
}

void FyxSkeletonAnimation::runActionFadeTo(float duration, uint8_t opacity, float delay, bool stopActions) {
    if (stopActions) stopAllActions();
    runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::FadeTo::create(duration, opacity)}));
}

void FyxSkeletonAnimation::copyToClone(FyxSkeletonAnimation* clone, bool copyFrameworkProperties, bool copyAll) {
    // The file names are copied whatever the flags say; the early return below leaves out only
    // framework properties, opacity and colour. The ownership flag is not copied, so the clone of
    // a node that loaded its own files answers false to isOwnsSkeletonData.
    clone->skeletonDataFile_ = skeletonDataFile_;
    clone->atlasFile_ = atlasFile_;
    if (!copyFrameworkProperties) return;
    copyProperties(this, clone, copyAll);
    clone->setOpacity(getOpacity());
    clone->setColor2(color2_);
}

FyxBase* FyxSkeletonAnimation::clone(bool copyAll, bool) {
    // Shares what this node shows (reference-counted), so the clone stays valid whichever of the
    // two goes first.
    FyxSkeletonAnimation* made = sharedData_ ? createWithData(sharedData_.get()) : make(getData(), getAtlas());
    // Pictures put in by setSlotTexture and the started animation names are not carried over by
    // copyToClone, so a dressed skeleton's clone has to be dressed again.
    copyToClone(made, true, copyAll);
    return made;
}

FyxSkeletonAnimation* FyxSkeletonAnimation::cloneWithSkeletonData(bool copyFrameworkProperties, bool copyAll) {
    FyxSkeletonAnimation* made = make(getData(), getAtlas());
    // Set directly because make takes only the runtime data and atlas; without it
    // getSharedSkeletonData would answer null on the clone.
    made->sharedData_ = sharedData_;
    copyToClone(made, copyFrameworkProperties, copyAll);
    return made;
}

void FyxSkeletonAnimation::onEnter() {
    skeleton::SkeletonNode::onEnter();
    enterRunningScene();
}

void FyxSkeletonAnimation::onExit() {
    // Undoes onEnter in reverse order: the framework part leaves while the skeleton node has not
    // yet run its own onExit.
    exitRunningScene();
    skeleton::SkeletonNode::onExit();
}
