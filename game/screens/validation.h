#pragma once

// The checks of the account and password forms, each giving the message the player sees.

#include <string>

struct AccountForm {
  std::string Name, Password, PasswordAgain, FullName, Location, Email;
};

inline constexpr const char* kInvalidDataTitle = "Invalid data";

// Every check runs in order and a later failure replaces an earlier message; empty when the
// form may be sent.
std::string CheckAccountForm(const AccountForm& form);

struct PasswordForm {
  std::string Account, Current, Replacement, Again;
};

struct PasswordCheck {
  std::string Text, Title;  // empty when the form may be sent
  bool Mismatch = false;    // the two new passwords differ: they are emptied
};

// The first failing check wins.
PasswordCheck CheckPasswordForm(const PasswordForm& form);
