#pragma once
/// @file AppScenes.h
/// The scene builders of the app layer: the title scene (SCENE_ID_WELCOME).

/// Registers the title scene's builder with GameManager.
void registerAppScenes();

/// Registers every scene folder's builders that is part of this build (the app's own, then the
/// park, the dress-up room, the badges and the mini-games); called once at start-up.
void registerAllScenes();
