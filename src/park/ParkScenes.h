#pragma once
/// @file ParkScenes.h
/// Registers the park's scene builder with GameManager: SCENE_ID_GROUND builds Ground::scene().
/// The application calls this once at start-up; tests call it before navigating to the park.

/// Registers (or re-registers) the builder of SCENE_ID_GROUND. Game thread only.
void registerParkScenes();
