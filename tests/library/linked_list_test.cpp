/*
 * Tests LinkedList. A new list holds one empty node, which the first append reuses and the last
 * removal keeps. Remove modes decide whether an element is deleted. Inserts keep both link
 * directions consistent. A cached cursor serves indexed access and is cleared when the list
 * changes. Assignment shares elements and the delete flag, while CopyFrom makes copies. Tracked
 * counts live instances, and the fixture fails any test that leaves one alive.
 */
#include "library/linked_list.h"

#include <gtest/gtest.h>

namespace {

// Counts live instances so ownership mistakes show up as wrong counts.
struct Tracked {
  // Reset in SetUp and checked in TearDown, so an element the list failed to delete shows up as a
  // nonzero count.
  static inline int alive = 0;
  int value;
  explicit Tracked(int v) : value(v) { ++alive; }
  Tracked(const Tracked& other) : value(other.value) { ++alive; }
  ~Tracked() { --alive; }
};

class LinkedListTest : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::alive = 0; }
  void TearDown() override { EXPECT_EQ(Tracked::alive, 0); }
};

TEST_F(LinkedListTest, NewListHasOneEmptyNode) {
  LinkedList<Tracked> list;
  EXPECT_EQ(list.NodeCount, 0);
  EXPECT_EQ(list.First, list.Last);
  // Even an empty list has a node: First and Last both point at it while NodeCount stays 0.
  EXPECT_TRUE(list.First->IsEmpty());
  EXPECT_EQ(list.Cursor, nullptr);
  EXPECT_EQ(list.CursorIndex, -1);
  Tracked t(1);
  EXPECT_EQ(list.IndexOf(&t), -1);
  list.Clear(kRemoveDelete);  // nothing to do on an empty list
  EXPECT_EQ(list.NodeCount, 0);
}

TEST_F(LinkedListTest, FirstAppendReusesEmptyNodeAndLastRemovalKeepsIt) {
  LinkedList<Tracked> list(true);
  ListNode<Tracked>* empty = list.First;
  ListNode<Tracked>* first = list.Append(new Tracked(1));
  EXPECT_EQ(first, empty);
  ListNode<Tracked>* second = list.Append(new Tracked(2));
  EXPECT_NE(second, empty);
  EXPECT_EQ(list.Last, second);

  // Removing both nodes leaves the original empty node in place as First and Last, ready for the
  // next append.
  list.Remove(second, kRemoveByListFlag);
  list.Remove(first, kRemoveByListFlag);
  EXPECT_EQ(list.NodeCount, 0);
  EXPECT_EQ(list.First, empty);
  EXPECT_EQ(list.Last, empty);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(list.Append(new Tracked(3)), empty);
}

// kRemoveByListFlag follows the list's DeleteItems flag. kRemoveKeep never deletes, and
// kRemoveDelete always does. Any other value, such as 7, keeps the element.
TEST_F(LinkedListTest, RemoveModesDecideOwnership) {
  struct Case {
    bool delete_items;
    int32_t mode;
    bool deleted;
  };
  const Case cases[] = {
      {true, kRemoveByListFlag, true},   {true, kRemoveKeep, false}, {false, kRemoveDelete, true},
      {false, kRemoveByListFlag, false}, {true, 7, false},  // any other value keeps
  };
  for (const Case& c : cases) {
    LinkedList<Tracked> list(c.delete_items);
    Tracked* element = new Tracked(5);
    list.Append(element);
    list.RemoveAt(0, c.mode);
    EXPECT_EQ(Tracked::alive, c.deleted ? 0 : 1) << c.delete_items << " mode " << c.mode;
    // When the list kept the element, the test deletes it itself, so TearDown sees zero.
    if (!c.deleted) delete element;
  }
}

TEST_F(LinkedListTest, InsertBeforeAndAfterKeepEndsAndOrder) {
  LinkedList<Tracked> list(true);
  // Builds 0 to 4 around the node for 2 through every insert call, then checks order, the null
  // ends, and the Prev chain.
  auto* b = list.Append(new Tracked(2));
  list.Prepend(new Tracked(0));
  list.InsertBefore(b, new Tracked(1));
  list.InsertAfter(b, new Tracked(3));
  list.Append(new Tracked(4));
  ASSERT_EQ(list.NodeCount, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.At(i)->value, i);
  EXPECT_EQ(list.First->Data->value, 0);
  EXPECT_EQ(list.Last->Data->value, 4);
  EXPECT_EQ(list.First->Prev, nullptr);
  EXPECT_EQ(list.Last->Next, nullptr);
  // Backward links agree with forward ones.
  int expected = 4;
  for (auto* n = list.Last; n; n = n->Prev) EXPECT_EQ(n->Data->value, expected--);
}

TEST_F(LinkedListTest, CursorWalksForwardBackwardAndResetsOnChange) {
  LinkedList<Tracked> list(true);
  for (int i = 0; i < 6; ++i) list.Append(new Tracked(i));

  // At leaves Cursor on the node it returned and CursorIndex on its index, and moving back one
  // index lands on that node's Prev.
  EXPECT_EQ(list.At(4)->value, 4);
  ListNode<Tracked>* at4 = list.Cursor;
  EXPECT_EQ(list.CursorIndex, 4);
  EXPECT_EQ(list.At(3)->value, 3);
  EXPECT_EQ(list.Cursor, at4->Prev);  // one step back from the cursor
  EXPECT_EQ(list.At(3)->value, 3);    // repeated access stays put
  EXPECT_EQ(list.CursorIndex, 3);

  // Append and RemoveAt both clear the cursor. After removing index 0 the values shift down, so
  // At(0) is 1 and At(2) is 3.
  list.Append(new Tracked(6));
  EXPECT_EQ(list.Cursor, nullptr);
  EXPECT_EQ(list.At(1)->value, 1);  // walks again from First
  list.RemoveAt(0, kRemoveByListFlag);
  EXPECT_EQ(list.Cursor, nullptr);
  EXPECT_EQ(list.At(0)->value, 1);

  // An index equal to NodeCount, or -1, gives nullptr and does not set the cursor.
  EXPECT_EQ(list.NodeAt(list.NodeCount), nullptr);
  EXPECT_EQ(list.Cursor, nullptr);
  EXPECT_EQ(list.NodeAt(-1), nullptr);
  EXPECT_EQ(list.At(2)->value, 3);
}

TEST_F(LinkedListTest, AssignmentSharesElementsAndFlag) {
  LinkedList<Tracked> owner(true);
  owner.Append(new Tracked(1));
  owner.Append(new Tracked(2));

  LinkedList<Tracked> view;
  // Assignment copies node pointers and the DeleteItems flag but not the elements, so both lists
  // return the same pointers.
  view = owner;
  EXPECT_TRUE(view.DeleteItems);
  ASSERT_EQ(view.NodeCount, 2);
  EXPECT_EQ(view.At(0), owner.At(0));
  EXPECT_EQ(view.IndexOf(owner.At(1)), 1);
  // Clearing the view with kRemoveKeep leaves the shared elements for owner to delete.
  // kRemoveByListFlag would follow the copied true flag.
  view.Clear(kRemoveKeep);  // the elements stay owned by `owner`
  EXPECT_EQ(Tracked::alive, 2);

  LinkedList<Tracked> copy(true);
  // CopyFrom with true makes new elements through the copy constructor, so alive goes from 2 to 4.
  // Each list deletes its own at destruction.
  copy.CopyFrom(owner, true);
  EXPECT_EQ(Tracked::alive, 4);
  EXPECT_NE(copy.At(0), owner.At(0));
  EXPECT_EQ(copy.At(1)->value, 2);
}

}  // namespace
