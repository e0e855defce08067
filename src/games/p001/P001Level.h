#pragma once
/// @file P001Level.h
/// The numbers of one level of the clam game, worked out from the level number and the two
/// choice-time columns of the game's table (P001Model):
///
/// | level L            | 1, 2  | 3    | 6    | 9    |
/// |--------------------|-------|------|------|------|
/// | clams              | 3, 4  | 5    | 5    | 5    |   (L - 1) mod 3 + 3: 3, 4, 5, 3, 4, 5 ...
/// | swaps              | 5, 7  | 9    | 9    | 9    |   ((L - 1) mod 3) × 2 + 5
/// | points factor      | 1     | 2    | 3    | 4    |   L / 3 + 1
/// | seconds per swap   | 0.4   | 0.3  | 0.23 | 0.23 |   d × 0.1 - 0.1, at least 0.23
/// | choice seconds     | 6.5   | 5.8  | 5.1  | 4.4  |   d × 0.7 + 3 + offset, at least the minimum
///
/// with d = 5 - L / 3 (whole-number division), offset and minimum from the table. Every third
/// level is a coin level: the fish clam opens with a coin and finding the fish pays coins.
/// A plain value type; levels below 1 count as level 1.

class P001Level {
public:
    /// The numbers of level `level` with the table's choice-time offset and least choice time
    /// (seconds).
    static P001Level forLevel(int level, float choiceTimeOffset, float minChoiceTime);

    /// The fastest swap, in seconds.
    static constexpr float kMinSwapDuration = 0.23f;

    int level = 1;              ///< the level number these numbers are for (1 or more)
    int clamCount = 3;          ///< clams in play: 3, 4 or 5
    int swapsPerLevel = 5;      ///< swaps of the shuffle: 5, 7 or 9
    int pointsFactor = 1;       ///< factor on the points of a find
    float swapDuration = 0.4f;  ///< seconds one swap takes
    float choiceTime = 6.5f;    ///< seconds the player has to choose
    bool coinLevel = false;     ///< finding the fish pays coins (every third level)
};
