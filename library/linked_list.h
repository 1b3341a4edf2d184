#pragma once

#include <cstdint>

#include "library/assertion.h"

// Doubly linked list of non-null element pointers; the one container of the client.
//
// An empty list still holds one empty node, so First and Last are never null. Positional
// access goes through a remembered cursor, which makes the usual walk
// `for (i = 0; i < NodeCount; ++i) At(i)` cost one step per element.
// Whether a removal deletes its element is decided per call by a remove mode.

template <typename T>
struct ListNode {
  T* Data = nullptr;
  ListNode* Prev = nullptr;
  ListNode* Next = nullptr;

  bool IsEmpty() const { return Data == nullptr && Prev == nullptr && Next == nullptr; }
};

// Remove modes.
enum : int32_t {
  kRemoveByListFlag = 0,  // follow the list's DeleteItems flag
  kRemoveDelete = 1,      // delete the element
  kRemoveKeep = 2,        // keep the element alive (any value other than 0 and 1)
};

template <typename T>
class LinkedList {
 public:
  using Node = ListNode<T>;

  LinkedList() : LinkedList(false) {}
  explicit LinkedList(bool delete_items) : DeleteItems(delete_items) { First = Last = new Node(); }
  // Assignment shares the other list's elements and takes its ownership flag: the caller
  // decides which of the two lists may delete them.
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList& other) {
    if (this == &other) return *this;
    CopyFrom(other, false);
    DeleteItems = other.DeleteItems;
    return *this;
  }
  ~LinkedList() {
    Clear(kRemoveByListFlag);
    delete First;
  }

  Node* Append(T* element) { return InsertAfter(Last, element); }
  Node* Prepend(T* element) { return InsertBefore(First, element); }

  Node* InsertAfter(Node* node, T* element) {
    ZO_ASSERT(element != nullptr, "linkedlist");
    Cursor = nullptr;
    Node* result = node;
    if (node->IsEmpty()) {
      node->Data = element;
    } else {
      result = new Node();
      result->Data = element;
      if (node->Next) node->Next->Prev = result;
      result->Prev = node;
      result->Next = node->Next;
      node->Next = result;
    }
    ++NodeCount;
    if (node == Last) Last = result;
    return result;
  }

  Node* InsertBefore(Node* node, T* element) {
    ZO_ASSERT(element != nullptr, "linkedlist");
    Cursor = nullptr;
    Node* result = node;
    if (node->IsEmpty()) {
      node->Data = element;
    } else {
      result = new Node();
      result->Data = element;
      if (node->Prev) node->Prev->Next = result;
      result->Next = node;
      result->Prev = node->Prev;
      node->Prev = result;
    }
    ++NodeCount;
    if (node == First) First = result;
    return result;
  }

  void Remove(Node* node, int32_t mode) {
    Cursor = nullptr;
    if (node == First && node != Last) First = node->Next;
    if (node == Last && node != First) Last = node->Prev;
    bool remove_element = mode == kRemoveByListFlag ? DeleteItems : mode == kRemoveDelete;
    if (remove_element && node->Data) delete node->Data;
    if (node->Prev || node->Next) {
      if (node->Prev) node->Prev->Next = node->Next;
      if (node->Next) node->Next->Prev = node->Prev;
      delete node;
    } else {
      node->Data = nullptr;
    }
    --NodeCount;
  }

  void RemoveAt(int32_t index, int32_t mode) {
    Node* node = NodeAt(index);
    ZO_ASSERT(node != nullptr, "linkedlist");
    Remove(node, mode);
  }

  void RemoveFirst(int32_t mode) {
    if (NodeCount > 0) Remove(First, mode);
  }

  void Clear(int32_t mode) {
    while (NodeCount > 0) Remove(First, mode);
  }

  Node* NodeAt(int32_t index) {
    if (index < 0 || index >= NodeCount) {
      Cursor = nullptr;
      return nullptr;
    }
    Node* node = First;
    int32_t position = 0;
    if (Cursor) {
      node = Cursor;
      position = CursorIndex;
    }
    if (Cursor && index < CursorIndex) {
      while (node && position > index) {
        node = node->Prev;
        --position;
      }
    } else {
      while (node && position < index) {
        node = node->Next;
        ++position;
      }
    }
    Cursor = node;
    CursorIndex = index;
    return node;
  }

  T* At(int32_t index) {
    Node* node = NodeAt(index);
    ZO_ASSERT(node != nullptr, "linkedlist");
    return node->Data;
  }

  int32_t IndexOf(const T* element) {
    for (int32_t i = 0; i < NodeCount; ++i) {
      if (NodeAt(i)->Data == element) return i;
    }
    return -1;
  }

  void CopyFrom(const LinkedList& other, bool deep) {
    Clear(kRemoveByListFlag);
    for (Node* node = other.First; node && node->Data; node = node->Next) {
      Append(deep ? new T(*node->Data) : node->Data);
    }
  }

  Node* First = nullptr;
  Node* Last = nullptr;
  Node* Cursor = nullptr;
  int32_t CursorIndex = -1;
  int32_t NodeCount = 0;
  bool DeleteItems = false;
};
