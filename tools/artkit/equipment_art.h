#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/artkit/art_item.h"

// Worn equipment drawn for the figure of the body sheets: armour (groups 13 and 14), boots
// (11 and 12), helmets (15 and 16), weapons (17 and 18), shields and things worn on the back
// (19 and 20). Each graphic is drawn after the item that wears it, from the item table.
void MakeEquipmentArt(ArtItems& base);

// The name of the first item of one of the classes whose worn graphic is `graphic`; empty when
// no item wears it.
std::string_view WornItemName(std::vector<int32_t> classes, int32_t graphic);
bool NameHas(std::string_view name, std::string_view word);
