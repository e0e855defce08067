#pragma once
/// @file HostEntryPoints.h
/// The two functions the host application calls into the game. Both are safe from any thread.

#include <cstddef>
#include <string>

/// A reply or an event from the host: its integer, its text (null reads as "") and its action
/// (a reply carries the tag of its request; events carry their own code). The text is copied
/// and everything is handled on the game thread at the start of a later frame; nothing is
/// touched on the calling thread. A text longer than FyxHostTextLimit bytes is dropped (logged).
/// Dropped (logged) while no director is running.
void FyxUtils_cppcallback(int value, const char* text, int action);

/// The host asks the game for a text: code 39 is answered "0", every other code "".
std::string FyxUtils_javaActionRetString(int code);

/// The longest text the host may send with a reply or event (64 KiB).
inline constexpr std::size_t FyxHostTextLimit = 64 * 1024;
