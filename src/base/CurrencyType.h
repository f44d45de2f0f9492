#pragma once
// How an item of the framework's data templates is priced, unlocked or owned.
enum class CurrencyType { Level = 0, Ad = 1, Soft = 2, Hard = 3, VIP = 4, Other = 5 };
constexpr int GdEnumCount(CurrencyType) { return 6; }
const char* ToString(CurrencyType type);
