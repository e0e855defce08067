#pragma once
/// @file P001Scene.h
/// Registers the clam game's scene builder with GameManager: GAME_TYPE_P001 builds P001::scene().
/// registerGamesScenes() (games/GamesScenes.h) calls this at start-up; tests call it before they
/// navigate into the game.

/// Registers (or re-registers) the builder of GAME_TYPE_P001. Game thread only.
void registerP001Scene();
