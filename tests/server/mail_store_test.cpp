// Letters and town board posts in the store: delivery by name, the mailbox that drops its
// oldest read letters, letters only their recipient reaches, boards that keep their newest
// posts, and everything kept across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/store/account_store.h"
#include "tests/temp_folder.h"

namespace {

class MailStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.path + "/server.db";
    store = Open();
    ASSERT_NE(store, nullptr);
    // The account fields are fixed for every test; only the account id matters, since both
    // characters are created under it and their ids are kept in order in ids.
    int64_t account = 0;
    ASSERT_EQ(store->CreateAccount({"Alice", "hash", "A", "B", "a@b.org"}, &account),
              StoreResult::kOk);
    for (const char* name : {"Mary", "Tomas"}) {
      CharacterRecord c;
      c.Name = name;
      int64_t id = 0;
      ASSERT_EQ(store->CreateCharacter(account, c, 3, &id), StoreResult::kOk);
      ids.push_back(id);
    }
  }

  // Reopens the database file at the same path, so the restart test can drop the store and read
  // back what it wrote; a failed open is only an expectation with the error text, and callers
  // assert on the null.
  std::unique_ptr<TAccountStore> Open() {
    std::string error;
    auto opened = TAccountStore::Open(path, &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }

  // Every letter has the same two-line body and sent time 1000; max is the mailbox limit handed to
  // AddMail, and check_ignores set false delivers past the recipient's stored ignore list.
  MailDelivery Send(const std::string& to, const std::string& subject, size_t max = 200,
                    const std::string& from = "Lena", bool check_ignores = true) {
    return store->AddMail({to, from, subject, "Hello there\nfriend", 1000, check_ignores}, max);
  }

  // Keeps the store's order, so one comparison checks both content and ordering.
  static std::vector<std::string> Subjects(const std::vector<MailSummary>& list) {
    std::vector<std::string> subjects;
    for (const MailSummary& m : list) subjects.push_back(m.Subject);
    return subjects;
  }

  TempFolder folder;
  std::string path;
  std::unique_ptr<TAccountStore> store;
  std::vector<int64_t> ids;  // Mary, Tomas
};

TEST_F(MailStoreTest, DeliversByNameInAnyCaseAndOnlyTheRecipientReachesTheLetter) {
  // The recipient name matches in any case: "mARY" reaches Mary, and Unread is her count of unread
  // letters after this delivery.
  MailDelivery first = Send("mARY", "First");
  ASSERT_EQ(first.Result, MailResult::kSent);
  EXPECT_EQ(first.Recipient, ids[0]);
  EXPECT_EQ(first.Unread, 1u);
  EXPECT_EQ(Send("Mary", "Second").Unread, 2u);
  EXPECT_EQ(Send("Nobody", "Lost").Result, MailResult::kNoRecipient);
  // A name carrying quotes finds no recipient rather than matching every character.
  EXPECT_EQ(Send("Mary' OR '1'='1", "Lost").Result, MailResult::kNoRecipient);

  const std::vector<MailSummary> mails = store->Mails(ids[0]);
  // The store lists letters in sending order, oldest first.
  ASSERT_EQ(Subjects(mails), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(mails[0].Sender, "Lena");
  EXPECT_EQ(mails[0].SentAt, 1000);
  // Flags 0 marks an unread letter; reading it sets it to 1.
  EXPECT_EQ(mails[0].Flags, 0);
  EXPECT_TRUE(store->Mails(ids[1]).empty());

  // Tomas names Mary's letter: nothing read, nothing deleted.
  EXPECT_FALSE(store->ReadMail(ids[1], mails[0].Id));
  EXPECT_FALSE(store->DeleteMail(ids[1], mails[0].Id));
  EXPECT_EQ(store->UnreadMails(ids[0]), 2u);

  // Only the owner's read succeeds; it returns the body and marks the letter read, which drops the
  // unread count from 2 to 1.
  const std::optional<StoredMail> read = store->ReadMail(ids[0], mails[0].Id);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Body, "Hello there\nfriend");
  EXPECT_EQ(store->Mails(ids[0])[0].Flags, 1);
  EXPECT_EQ(store->UnreadMails(ids[0]), 1u);

  EXPECT_TRUE(store->DeleteMail(ids[0], mails[0].Id));
  // A second delete of the same id finds nothing and answers false.
  EXPECT_FALSE(store->DeleteMail(ids[0], mails[0].Id));
  EXPECT_EQ(Subjects(store->Mails(ids[0])), (std::vector<std::string>{"Second"}));
}

// With a limit of 3 and nothing read, a fourth letter is refused. After Three and Two are read,
// the next delivery drops the oldest read letter, Two, and keeps the older but unread One, leaving
// One, Three, Four with two unread.
TEST_F(MailStoreTest, AFullMailboxDropsItsOldestReadLetterOrRefuses) {
  for (const char* subject : {"One", "Two", "Three"}) Send("Mary", subject, 3);
  EXPECT_EQ(Send("Mary", "Four", 3).Result, MailResult::kMailboxFull);
  std::vector<MailSummary> mails = store->Mails(ids[0]);
  ASSERT_EQ(mails.size(), 3u);
  // In the oldest-first listing mails[2] is Three and mails[1] is Two.
  ASSERT_TRUE(store->ReadMail(ids[0], mails[2].Id));
  ASSERT_TRUE(store->ReadMail(ids[0], mails[1].Id));

  const MailDelivery sent = Send("Mary", "Four", 3);
  EXPECT_EQ(sent.Result, MailResult::kSent);
  EXPECT_EQ(sent.Unread, 2u);
  EXPECT_EQ(Subjects(store->Mails(ids[0])), (std::vector<std::string>{"One", "Three", "Four"}));
}

TEST_F(MailStoreTest, TheStoredIgnoreListRefusesTheSenderWhenAsked) {
  CharacterRecord mary = *store->LoadCharacter(ids[0]);
  // Saving the character is what makes the list take effect in AddMail.
  mary.Lists[1] = {"Lena"};
  ASSERT_TRUE(store->SaveCharacter(mary));
  // The sender name matches the list in any case; turning the check off, or a sender not on the
  // list, lets the letter in.
  EXPECT_EQ(Send("Mary", "Hi", 200, "lENA").Result, MailResult::kIgnored);
  EXPECT_EQ(Send("Mary", "Hi", 200, "Lena", false).Result, MailResult::kSent);
  EXPECT_EQ(Send("Mary", "Hi", 200, "Tomas").Result, MailResult::kSent);
}

// With a limit of 3 per board, five posts to board 1 leave its three newest, the post to board 2
// is kept on its own, and an id from board 2 reads nothing on board 1.
TEST_F(MailStoreTest, BoardsKeepTheirNewestPostsApart) {
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(store->AddPost({1, "Mary", "Post " + std::to_string(i), "Some text", 50 + i}, 3));
  }
  ASSERT_TRUE(store->AddPost({2, "Tomas", "Elsewhere", "Other text", 70}, 3));
  const std::vector<MailSummary> posts = store->Posts(1);
  EXPECT_EQ(Subjects(posts), (std::vector<std::string>{"Post 2", "Post 3", "Post 4"}));
  EXPECT_EQ(posts[0].Sender, "Mary");
  ASSERT_TRUE(store->ReadPost(1, posts[0].Id));
  // Reading a post leaves it in place, so a second read still returns its body.
  EXPECT_EQ(store->ReadPost(1, posts[0].Id)->Body, "Some text");
  const int64_t elsewhere = store->Posts(2).at(0).Id;
  EXPECT_FALSE(store->ReadPost(1, elsewhere));
}

TEST_F(MailStoreTest, KeepsLettersAndPostsAcrossARestartAndDropsTheLettersOfADeletedCharacter) {
  Send("Mary", "Kept");
  Send("Tomas", "Gone with Tomas");
  ASSERT_TRUE(store->AddPost({1, "Mary", "Kept too", "Some text", 60}, 500));
  // Marking Kept read before the restart lets Flags 1 after reopening show the read mark was
  // stored too.
  store->ReadMail(ids[0], store->Mails(ids[0])[0].Id);
  store.reset();
  store = Open();
  ASSERT_NE(store, nullptr);
  const std::vector<MailSummary> mails = store->Mails(ids[0]);
  ASSERT_EQ(Subjects(mails), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(mails[0].Flags, 1);
  EXPECT_EQ(Subjects(store->Posts(1)), (std::vector<std::string>{"Kept too"}));
  // DeleteCharacter needs the owning account's id, looked up by name after the reopen.
  const int64_t account = store->FindAccount("Alice")->Id;
  ASSERT_TRUE(store->DeleteCharacter(account, ids[1]));
  EXPECT_TRUE(store->Mails(ids[1]).empty());
  EXPECT_EQ(Send("Tomas", "Late").Result, MailResult::kNoRecipient);
}

}  // namespace
