/*
 * Keeps, for each of the thirteen equipment classes, an ordered list of item types whose indexes
 * are what the wire carries. On first use it builds a reverse lookup from item type to class and
 * index out of those lists. Readers turn a position field into an item type with EquipmentItemAt.
 * Writers turn an item type back into a position with EquipmentClassOf and EquipmentPositionOf,
 * and write 0 when the list does not hold it. A list's field width depends only on its length, so
 * adding or removing entries changes the width of that list's fields.
 */
#include "protocol/equipment_lists.h"

#include <array>

#include "library/number_utils.h"

namespace {

// clang-format off
constexpr int32_t kList0[] = {52, 31, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 84, 91, 113, 120,
    122, 130, 131, 132, 177, 178, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199,
    200, 295, 317, 318, 320, 331, 348, 352, 353, 354, 355, 362, 363, 364, 365, 366, 367, 369, 374,
    375, 376, 388, 389, 390, 391, 392, 393, 402, 422, 423, 424, 425, 433, 480, 556, 557, 558, 575,
    589, 590, 591, 592, 593, 594, 598};
constexpr int32_t kList1[] = {52, 207, 208, 209, 210, 211, 319, 397, 398, 399, 404, 405, 470,
    471, 472, 473, 474, 475, 476, 478, 486, 588, 669};
constexpr int32_t kList2[] = {52, 4, 59, 80, 83, 85, 87, 123, 127, 129, 134, 140, 141, 142, 143,
    144, 145, 158, 160, 161, 264, 265, 272, 273, 274, 275, 279, 280, 281, 282, 283, 284, 287, 289,
    291, 294, 358, 361, 370, 379, 380, 382, 384, 385, 395, 406, 417, 420, 437, 479, 481, 583, 584,
    585, 586, 587};
constexpr int32_t kList3[] = {52, 5, 60, 79, 86, 121, 124, 125, 126, 128, 135, 136, 139, 146,
    147, 148, 149, 150, 159, 176, 204, 266, 267, 268, 269, 270, 271, 276, 277, 278, 285, 286, 288,
    290, 292, 293, 357, 360, 371, 378, 381, 383, 394, 407, 408, 413, 418, 419, 438, 477, 482, 483,
    484, 485, 559, 579, 580, 581, 582, 596};
constexpr int32_t kList4[] = {52, 33, 56, 57, 82, 88, 90, 137, 138, 151, 152, 153, 154, 155,
    156, 157, 212, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311,
    312, 313, 314, 315, 316, 349, 356, 368, 372, 373, 377, 411, 415, 416, 432, 436, 576, 577, 578,
    713};
constexpr int32_t kList5[] = {52, 205, 206};
constexpr int32_t kList6[] = {52, 114, 350, 351};
constexpr int32_t kList7[] = {52, 201, 202};
constexpr int32_t kList8[] = {52, 213, 214, 215, 216, 217, 218, 219, 220, 221, 332, 333, 334,
    335, 336, 337, 338, 339, 340, 341, 342, 343};
constexpr int32_t kList9[] = {52, 61, 62, 63, 89, 116, 117, 222, 223, 224, 225, 226, 227, 228,
    229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247,
    248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 359, 400, 401,
    409, 410, 412, 414};
constexpr int32_t kList10[] = {52, 76, 77, 396, 458};
constexpr int32_t kList11[] = {52, 74, 75, 459};
constexpr int32_t kList12[] = {52, 115};
// clang-format on

constexpr std::array<std::span<const int32_t>, kEquipmentListCount> kLists = {
    kList0, kList1, kList2, kList3,  kList4,  kList5,  kList6,
    kList7, kList8, kList9, kList10, kList11, kList12,
};

// Item types up to this bound are looked up; the lists hold nothing above 713.
constexpr int32_t kItemTypeLimit = 1024;

// Indexed by item type below kItemTypeLimit; types no list holds have class kNotWearable and
// position 0.
struct Placement {
  std::array<uint8_t, kItemTypeLimit> Class;
  std::array<uint8_t, kItemTypeLimit> Position;
};

const Placement& Placements() {
  static const Placement placement = [] {
    Placement p;
    p.Class.fill(kNotWearable);
    p.Position.fill(0);
    for (int32_t r = 0; r < kEquipmentListCount; ++r) {
      // Starts at 1, so item 52, at index 0 of every list, stays unwearable with position 0. A
      // type held by two lists would keep the later one.
      for (size_t i = 1; i < kLists[r].size(); ++i) {
        p.Class[kLists[r][i]] = static_cast<uint8_t>(r);
        p.Position[kLists[r][i]] = static_cast<uint8_t>(i);
      }
    }
    return p;
  }();
  return placement;
}

}  // namespace

std::span<const int32_t> EquipmentList(int32_t list) {
  // Negative and too-large classes give an empty span, which the functions below treat as a
  // zero-width field.
  if (list < 0 || list >= kEquipmentListCount) return {};
  return kLists[list];
}

int32_t EquipmentPositionBits(int32_t list) {
  auto items = EquipmentList(list);
  // E.g. list 5 holds 3 entries, so its positions need BitsFor(2); an empty span needs no bits.
  return items.empty() ? 0 : BitsFor(static_cast<uint32_t>(items.size() - 1));
}

int32_t EquipmentItemAt(int32_t list, uint32_t position) {
  auto items = EquipmentList(list);
  // A position the width allows but the list lacks reads as 52, e.g. position 3 in list 5.
  return position < items.size() ? items[position] : kNoItemType;
}

uint8_t EquipmentClassOf(int32_t item_type) {
  if (item_type < 0 || item_type >= kItemTypeLimit) return kNotWearable;
  return Placements().Class[item_type];
}

uint32_t EquipmentPositionOf(int32_t item_type) {
  if (item_type < 0 || item_type >= kItemTypeLimit) return 0;
  return Placements().Position[item_type];
}

int32_t ReadEquipmentItem(TBitStream& stream, int32_t list) {
  // For a class outside 0..12 nothing is read and 52 comes back.
  return EquipmentItemAt(list, stream.ReadBits(EquipmentPositionBits(list)));
}

void WriteEquipmentItem(TBitStream& stream, int32_t list, int32_t item_type) {
  // E.g. item 115 written into list 12 gives position 1, but into list 0 gives 0, since its class
  // is 12. kNotWearable never equals a class 0..12.
  const uint32_t position =
      EquipmentClassOf(item_type) == list ? EquipmentPositionOf(item_type) : 0;
  stream.WriteBits(position, EquipmentPositionBits(list));
}
