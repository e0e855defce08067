#pragma once
/// @file UnlockTable.h
/// What it takes to unlock the dress-up room's pets and items: first a number of stars earned in
/// the attractions, then a coin price.
///
///     UnlockTable::Row hat = UnlockTable::itemRow(6);   // 4 stars, then 150 coins
///
/// Pets are numbered 1..6; items 1..26, one table for the hats, clothes and accessories lists
/// alike (item n of every list costs the same). Pet 1 and items 1..4 are free: 0 stars, 0 coins.
/// A number outside the table answers a row that never unlocks by stars (logged), so a bad
/// number can never give a locked item away.

class UnlockTable {
public:
    UnlockTable() = delete;

    /// One row: the stars that lift the star lock and the coins that then buy the item.
    struct Row {
        int stars;
        int price;
    };

    /// More stars than the game can give (24): the row of a number outside the table.
    static constexpr int kUnreachableStars = 1000;

    /// Pet 1..6: 0/0, 5/100, 10/200, 15/200, 20/500, 24/800.
    static Row petRow(int pet);
    /// Item 1..26: 1-4 0/0, 5-7 4/150, 8-10 8/250, 11-13 12/450, 14-16 16/650, 17-19 19/1000,
    /// 20-22 22/1150, 23-26 24/1500.
    static Row itemRow(int item);
};
