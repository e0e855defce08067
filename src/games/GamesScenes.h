#pragma once
/// @file GamesScenes.h
/// Registers the scene builders of every attraction built so far with GameManager (one register
/// function per game folder, p001/ ... p010/). The application calls this once at start-up
/// (registerAllScenes in app/AppScenes.cpp); tests call it, or a single game's function, before
/// they navigate into the attractions.

/// Registers (or re-registers) the builders of the attractions. Game thread only.
void registerGamesScenes();
