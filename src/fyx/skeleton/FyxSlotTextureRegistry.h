#pragma once
/// @file FyxSlotTextureRegistry.h
/// Textures made in memory that skeleton atlas pages may use in place of an image file.
///
/// A skeleton page names an image file. Before the page's texture is made from that file
/// through engine::TextureCache, the framework asks this registry under the page's image path
/// (and then under the name the atlas text gives it): a registered texture is used instead. This
/// is how FyxSkeletonAnimation::setSlotTexture shows a picture that exists only in memory (a
/// render target, a screenshot): it registers the texture under "_slotTextureKey_", builds a
/// one-page atlas whose page is named so, and removes the registration again.
///
/// Ownership: the registry does not keep a texture alive; it holds each one weakly, so a texture
/// that died is simply not found. Whoever registers a texture keeps it alive while it is
/// registered. An atlas page that took a texture retains it.
///
/// Threads: every call takes the registry's lock, so it may be asked from any thread. The texture
/// it answers belongs to the game thread, and only the game thread gives pages their textures
/// (fillAtlasPages); worker threads only parse atlas text.

#include <string>

namespace engine {
class Texture2D;
}

namespace skeleton {
class Atlas;
}

class FyxSlotTextureRegistry {
public:
    /// The name setSlotTexture(slot, texture) registers its texture under for the time of the call.
    static constexpr const char* kSlotTextureKey = "_slotTextureKey_";

    /// Registers texture under name when the name is free (or its texture died); an entry in
    /// use is kept. The texture is not retained. A null texture or an empty name does nothing.
    static void _addSlotAttachmentTexture(const std::string& name, engine::Texture2D* texture);
    /// The texture registered under name, or null.
    static engine::Texture2D* _getSlotAttachmentTexture(const std::string& name);
    /// Forgets the entry under name (nothing when absent).
    static void _removeSlotAttachmentTexture(const std::string& name);
    /// Forgets every entry.
    static void _clearSlotAttachmentTexture();

    /// Gives every page of atlas that has no texture yet the texture registered under its image
    /// path or its name, if any. Answers how many pages took one. Game thread.
    static int fillAtlasPages(skeleton::Atlas& atlas);
};
