// Letters and town board posts. Every text is bound, never spliced into SQL. A letter is
// found, read and deleted by its row and its recipient together, so no request can reach
// another character's letters.
#include <algorithm>

#include "library/log.h"
#include "protocol/list_messages.h"
#include "server/store/account_store.h"
#include "server/store/sql_helpers.h"

namespace {

// A step that gives no rows.
bool Done(sqlite3_stmt* statement) {
  // Only SQLITE_DONE counts as success, so a statement that yields a row is treated as a failure.
  return sqlite3_step(statement) == SQLITE_DONE;
}

}  // namespace

// In the per-letter statements ?1 is the recipient (or board) and ?2 the row, which is why the
// callers below bind the character first and the letter second. The ignore check compares names
// with NOCASE, so a sender "bob" matches a listed "Bob". DropReadMails deletes up to ?2 read
// letters, oldest id first. TrimPosts keeps only the ?2 newest posts of a board by id.
bool TAccountStore::PrepareMail(std::string* error) {
  const StatementSql statements[] = {
      {&FindRecipient, "SELECT id FROM characters WHERE name = ?1"},
      {&FindIgnored,
       "SELECT 1 FROM character_lists WHERE character_id = ?1 AND list = ?2 AND "
       "name = ?3 COLLATE NOCASE"},
      {&CountMails, "SELECT count(*) FROM mails WHERE recipient = ?1"},
      {&DropReadMails,
       "DELETE FROM mails WHERE id IN (SELECT id FROM mails WHERE recipient = ?1 AND "
       "(flags & 1) <> 0 ORDER BY id LIMIT ?2)"},
      {&InsertMail,
       "INSERT INTO mails (recipient, sender, subject, body, sent_at, flags) "
       "VALUES (?1, ?2, ?3, ?4, ?5, 0)"},
      {&CountUnread, "SELECT count(*) FROM mails WHERE recipient = ?1 AND (flags & 1) = 0"},
      {&SelectMails,
       "SELECT id, sender, subject, sent_at, flags FROM mails WHERE recipient = ?1 ORDER BY id"},
      {&MarkMailRead, "UPDATE mails SET flags = flags | 1 WHERE id = ?2 AND recipient = ?1"},
      {&SelectMail,
       "SELECT sender, subject, body, sent_at FROM mails WHERE id = ?2 AND recipient = ?1"},
      {&RemoveMail, "DELETE FROM mails WHERE id = ?2 AND recipient = ?1"},
      {&InsertPost,
       "INSERT INTO board_posts (board, author, subject, body, posted_at) "
       "VALUES (?1, ?2, ?3, ?4, ?5)"},
      {&TrimPosts,
       "DELETE FROM board_posts WHERE board = ?1 AND id NOT IN (SELECT id FROM board_posts "
       "WHERE board = ?1 ORDER BY id DESC LIMIT ?2)"},
      {&SelectPosts,
       "SELECT id, author, subject, posted_at FROM board_posts WHERE board = ?1 ORDER BY id"},
      {&SelectPost,
       "SELECT author, subject, body, posted_at FROM board_posts WHERE id = ?2 AND board = ?1"},
  };
  return PrepareAll(Db, statements, error);
}

// Finalizes the fourteen statements that PrepareMail prepares.
void TAccountStore::FinalizeMail() {
  for (sqlite3_stmt* s :
       {FindRecipient, FindIgnored, CountMails, DropReadMails, InsertMail, CountUnread, SelectMails,
        MarkMailRead, SelectMail, RemoveMail, InsertPost, TrimPosts, SelectPosts, SelectPost}) {
    sqlite3_finalize(s);
  }
}

// Runs AddMailWithin in one transaction and passes End true only for kSent, so every other result
// ends it with false. If End returns false for a letter that was sent, the result becomes kFailed.
// If Begin fails, the default delivery is returned: kFailed with Recipient 0.
MailDelivery TAccountStore::AddMail(const NewMail& mail, size_t max_mails) {
  std::lock_guard lock(Lock);
  MailDelivery delivery;
  if (!Begin()) return delivery;
  delivery.Result = AddMailWithin(mail, max_mails, delivery);
  if (!End(delivery.Result == MailResult::kSent) && delivery.Result == MailResult::kSent) {
    delivery.Result = MailResult::kFailed;
  }
  return delivery;
}

// Finds the recipient, checks the ignore list, makes room, stores the letter and counts the unread
// letters, all in that order. Each early return leaves the transaction to AddMail.
MailResult TAccountStore::AddMailWithin(const NewMail& mail, size_t max_mails,
                                        MailDelivery& delivery) {
  auto failed = [&](const char* what) {
    LogError(what);
    return MailResult::kFailed;
  };
  int64_t recipient = 0;
  {
    StatementUse use(FindRecipient);
    BindText(FindRecipient, 1, mail.Recipient);
    const int rc = sqlite3_step(FindRecipient);
    // No row means no character has that name.
    if (rc == SQLITE_DONE) return MailResult::kNoRecipient;
    if (rc != SQLITE_ROW) return failed("finding a letter's recipient");
    recipient = sqlite3_column_int64(FindRecipient, 0);
  }
  if (mail.CheckIgnores) {
    StatementUse use(FindIgnored);
    sqlite3_bind_int64(FindIgnored, 1, recipient);
    // Only the ignore list is searched; a sender on the recipient's friend list is not affected.
    sqlite3_bind_int64(FindIgnored, 2, list_kind::kIgnored);
    BindText(FindIgnored, 3, mail.Sender);
    const int rc = sqlite3_step(FindIgnored);
    if (rc == SQLITE_ROW) return MailResult::kIgnored;
    if (rc != SQLITE_DONE) return failed("reading an ignore list");
  }
  int64_t held = 0;
  {
    StatementUse use(CountMails);
    sqlite3_bind_int64(CountMails, 1, recipient);
    if (sqlite3_step(CountMails) != SQLITE_ROW) return failed("counting letters");
    held = sqlite3_column_int64(CountMails, 0);
  }
  // The oldest read letters make room; unread ones are never dropped.
  const int64_t excess = held - static_cast<int64_t>(max_mails) + 1;
  // With max_mails 20 and 20 letters held, excess is 1, so one read letter is dropped and the new
  // one becomes the 20th. With 25 letters held, excess is 6, which leaves 19 before the insert.
  if (excess > 0) {
    StatementUse use(DropReadMails);
    sqlite3_bind_int64(DropReadMails, 1, recipient);
    sqlite3_bind_int64(DropReadMails, 2, excess);
    if (!Done(DropReadMails)) return failed("making room for a letter");
    // sqlite3_changes reports the rows of this DELETE. Fewer read letters than excess means the
    // box cannot make room, and AddMail then ends the transaction with false.
    if (sqlite3_changes(Db) < excess) return MailResult::kMailboxFull;
  }
  {
    StatementUse use(InsertMail);
    sqlite3_bind_int64(InsertMail, 1, recipient);
    BindText(InsertMail, 2, mail.Sender);
    BindText(InsertMail, 3, mail.Subject);
    BindText(InsertMail, 4, mail.Body);
    sqlite3_bind_int64(InsertMail, 5, mail.SentAt);
    if (!Done(InsertMail)) return failed("storing a letter");
  }
  {
    StatementUse use(CountUnread);
    sqlite3_bind_int64(CountUnread, 1, recipient);
    if (sqlite3_step(CountUnread) != SQLITE_ROW) return failed("counting unread letters");
    // Clamped so a count that does not fit in 32 bits cannot wrap when cast.
    delivery.Unread = static_cast<uint32_t>(
        std::clamp<int64_t>(sqlite3_column_int64(CountUnread, 0), 0, UINT32_MAX));
  }
  delivery.Recipient = recipient;
  return MailResult::kSent;
}

// Lists the character's letters oldest first by id. Flags outside 0..7 read as 0. On a failed step
// the error is logged and the letters read so far are returned.
std::vector<MailSummary> TAccountStore::Mails(int64_t character) {
  std::lock_guard lock(Lock);
  std::vector<MailSummary> mails;
  StatementUse use(SelectMails);
  sqlite3_bind_int64(SelectMails, 1, character);
  int rc;
  while ((rc = sqlite3_step(SelectMails)) == SQLITE_ROW) {
    MailSummary m;
    m.Id = sqlite3_column_int64(SelectMails, 0);
    m.Sender = ColumnText(SelectMails, 1);
    m.Subject = ColumnText(SelectMails, 2);
    m.SentAt = sqlite3_column_int64(SelectMails, 3);
    m.Flags = ColumnAs<uint8_t>(SelectMails, 4, 0, 7, 0);
    mails.push_back(std::move(m));
  }
  if (rc != SQLITE_DONE) LogError("listing letters");
  return mails;
}

// Reads the letter and marks it read in one transaction. The row must match both the letter id and
// the character, so an id belonging to another character reads as absent. Absence and a failed
// read both end the transaction with false and return nullopt.
std::optional<StoredMail> TAccountStore::ReadMail(int64_t character, int64_t mail) {
  std::lock_guard lock(Lock);
  if (!Begin()) return std::nullopt;
  std::optional<StoredMail> read;
  {
    StatementUse use(SelectMail);
    sqlite3_bind_int64(SelectMail, 1, character);
    sqlite3_bind_int64(SelectMail, 2, mail);
    const int rc = sqlite3_step(SelectMail);
    if (rc == SQLITE_ROW) {
      read = StoredMail{ColumnText(SelectMail, 0), ColumnText(SelectMail, 1),
                        ColumnText(SelectMail, 2), sqlite3_column_int64(SelectMail, 3)};
    } else if (rc != SQLITE_DONE) {
      LogError("reading a letter");
    }
  }
  if (!read) {
    End(false);
    return std::nullopt;
  }
  bool marked = false;
  {
    // The same id-and-recipient match as the read, so the mark can only touch the letter just
    // read.
    StatementUse use(MarkMailRead);
    sqlite3_bind_int64(MarkMailRead, 1, character);
    sqlite3_bind_int64(MarkMailRead, 2, mail);
    marked = Done(MarkMailRead);
    if (!marked) LogError("marking a letter read");
  }
  // A letter whose mark failed is still shown; it stays unread.
  End(marked);
  return read;
}

// Returns true only when exactly one row was deleted. Another character's letter, or one already
// deleted, gives false without logging anything.
bool TAccountStore::DeleteMail(int64_t character, int64_t mail) {
  std::lock_guard lock(Lock);
  StatementUse use(RemoveMail);
  sqlite3_bind_int64(RemoveMail, 1, character);
  sqlite3_bind_int64(RemoveMail, 2, mail);
  if (!Done(RemoveMail)) {
    LogError("deleting a letter");
    return false;
  }
  return sqlite3_changes(Db) == 1;
}

// Returns 0 on failure, which callers cannot tell apart from no unread letters.
uint32_t TAccountStore::UnreadMails(int64_t character) {
  std::lock_guard lock(Lock);
  StatementUse use(CountUnread);
  sqlite3_bind_int64(CountUnread, 1, character);
  if (sqlite3_step(CountUnread) != SQLITE_ROW) {
    LogError("counting unread letters");
    return 0;
  }
  return static_cast<uint32_t>(
      std::clamp<int64_t>(sqlite3_column_int64(CountUnread, 0), 0, UINT32_MAX));
}

// Inserts the post and trims the board in one transaction. With max_posts 50, the 51st post on a
// board removes the oldest one. With max_posts 0 the LIMIT keeps nothing, so the new post is
// deleted as well.
bool TAccountStore::AddPost(const NewPost& post, size_t max_posts) {
  std::lock_guard lock(Lock);
  if (!Begin()) return false;
  bool ok = false;
  {
    StatementUse use(InsertPost);
    sqlite3_bind_int64(InsertPost, 1, post.Board);
    BindText(InsertPost, 2, post.Author);
    BindText(InsertPost, 3, post.Subject);
    BindText(InsertPost, 4, post.Body);
    sqlite3_bind_int64(InsertPost, 5, post.PostedAt);
    ok = Done(InsertPost);
    if (!ok) LogError("storing a post");
  }
  if (ok) {
    // The trim runs only after a successful insert, so a failed insert never costs the board its
    // old posts.
    StatementUse use(TrimPosts);
    sqlite3_bind_int64(TrimPosts, 1, post.Board);
    sqlite3_bind_int64(TrimPosts, 2, static_cast<int64_t>(max_posts));
    ok = Done(TrimPosts);
    if (!ok) LogError("dropping old posts");
  }
  return End(ok);
}

// Reuses MailSummary for posts: Sender holds the author, and Flags stays 0 because posts carry no
// read mark.
std::vector<MailSummary> TAccountStore::Posts(uint16_t board) {
  std::lock_guard lock(Lock);
  std::vector<MailSummary> posts;
  StatementUse use(SelectPosts);
  sqlite3_bind_int64(SelectPosts, 1, board);
  int rc;
  while ((rc = sqlite3_step(SelectPosts)) == SQLITE_ROW) {
    MailSummary p;
    p.Id = sqlite3_column_int64(SelectPosts, 0);
    p.Sender = ColumnText(SelectPosts, 1);
    p.Subject = ColumnText(SelectPosts, 2);
    p.SentAt = sqlite3_column_int64(SelectPosts, 3);
    posts.push_back(std::move(p));
  }
  if (rc != SQLITE_DONE) LogError("listing posts");
  return posts;
}

// A post is found only together with its board, so an id from another board returns nullopt.
// Reading a post marks nothing and opens no transaction.
std::optional<StoredMail> TAccountStore::ReadPost(uint16_t board, int64_t post) {
  std::lock_guard lock(Lock);
  StatementUse use(SelectPost);
  sqlite3_bind_int64(SelectPost, 1, board);
  sqlite3_bind_int64(SelectPost, 2, post);
  const int rc = sqlite3_step(SelectPost);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) LogError("reading a post");
    return std::nullopt;
  }
  return StoredMail{ColumnText(SelectPost, 0), ColumnText(SelectPost, 1), ColumnText(SelectPost, 2),
                    sqlite3_column_int64(SelectPost, 3)};
}
