/*
 * Answers unlock costs from two constant tables: pets by direct index, items by scanning the
 * groups for the first one whose last item is not below the number. Numbers outside either table
 * are logged and share one row that cannot be reached.
 */
#include "dressup/UnlockTable.h"

#include "engine/base/Log.h"

namespace {

constexpr UnlockTable::Row kPets[] = {{0, 0}, {5, 100}, {10, 200}, {15, 200}, {20, 500}, {24, 800}};

/// Items come in groups that share a row: the last item of each group and its row.
struct ItemGroup {
    int lastItem;
    UnlockTable::Row row;
};
// Keep the groups in ascending lastItem order, because the first match wins: item 9 passes 4 and
// 7, stops at 10 and costs 8 stars and 250 coins.
constexpr ItemGroup kItemGroups[] = {
    {4, {0, 0}},     {7, {4, 150}},    {10, {8, 250}},   {13, {12, 450}},
    {16, {16, 650}}, {19, {19, 1000}}, {22, {22, 1150}}, {26, {24, 1500}},
};

constexpr UnlockTable::Row kNever{UnlockTable::kUnreachableStars, 0};

}  // namespace

UnlockTable::Row UnlockTable::petRow(int pet) {
    if (pet < 1 || pet > static_cast<int>(sizeof(kPets) / sizeof(kPets[0]))) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s %d", "UnlockTable::petRow", "no such pet", pet);
        return kNever;
    }
    return kPets[pet - 1];
}

UnlockTable::Row UnlockTable::itemRow(int item) {
    if (item >= 1)
        for (const ItemGroup& group : kItemGroups)
            if (item <= group.lastItem) return group.row;
    engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s %d", "UnlockTable::itemRow", "no such item", item);
    return kNever;
}
