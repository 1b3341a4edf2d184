/*
 * Checks the account-creation and password-change forms field by field and turns the result into
 * the text the player sees, empty when nothing failed; LengthIn supplies inclusive byte-length
 * bounds to both checks.
 */
#include "game/screens/validation.h"

namespace {

// Both ends count: with 3 and 15, sizes 3 and 15 pass, while 2 and 16 fail.
bool LengthIn(const std::string& text, size_t low, size_t high) {
  return text.size() >= low && text.size() <= high;
}

}  // namespace

std::string CheckAccountForm(const AccountForm& form) {
  std::string message;
  if (!LengthIn(form.Name, 3, 15)) {
    message = "Your account name must be\nbetween 3 and 15 characters long.";
  }
  if (!LengthIn(form.Password, 4, 15)) {
    message = "Your password must be\nbetween 4 and 15 characters long.";
  }
  if (form.Password != form.PasswordAgain) message = "The passwords do not match.";
  if (form.FullName.size() > 30) message = "Your real name can't be longer than 30 characters.";
  if (form.Location.size() > 15) message = "Your location can't be longer than 15 characters.";
  if (form.Email.size() > 30) {
    message = "Your e-mail address can't be longer than 30 characters.";
  }
  if (form.Email.find('@') == std::string::npos || form.Email.find('.') == std::string::npos ||
      form.Email.size() <= 5) {
    message = "Your e-mail address doesn't seem\nto be valid.";
  }
  // Because this check runs last, an empty field shows this message even when other checks failed
  // too.
  if (form.Name.empty() || form.Password.empty() || form.PasswordAgain.empty() ||
      form.FullName.empty() || form.Location.empty() || form.Email.empty()) {
    message = "Please fill out all fields.";
  }
  return message;
}

PasswordCheck CheckPasswordForm(const PasswordForm& form) {
  if (!LengthIn(form.Account, 3, 15))
    return {"You need to enter your account name.", "Account name"};
  if (!LengthIn(form.Current, 4, 15))
    return {"You need to enter your current password.", "Password"};
  if (!LengthIn(form.Replacement, 4, 15)) {
    return {"Your new password must be between\n4 and 15 characters long.", "Password too short"};
  }
  if (form.Replacement != form.Again) {
    // Only this result sets Mismatch.
    return {"The passwords do not match.", "Different passwords", true};
  }
  return {};
}
