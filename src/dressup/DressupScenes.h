#pragma once
/// @file DressupScenes.h
/// Registers the dress-up room's scene builder with GameManager: GAME_TYPE_PLAYER builds
/// Player::scene(). The application calls this once at start-up; tests call it before
/// navigating to the room.

/// Registers (or re-registers) the builder of GAME_TYPE_PLAYER. Game thread only.
void registerDressupScenes();
