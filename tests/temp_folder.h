/*
 * Gives a test its own scratch folder under /tmp with a unique name, made when the object is built
 * and removed with everything in it when it goes out of scope; files inside are written, read and
 * checked by name relative to that folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under /tmp, removed with everything in it at the end of the test.
struct TempFolder {
  TempFolder() {
    char templ[] = "/tmp/morvane-test-XXXXXX";
    if (mkdtemp(templ) == nullptr) ADD_FAILURE() << "mkdtemp";
    path = templ;
  }
  ~TempFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return stat((path + "/" + name).c_str(), &st) == 0;
  }

  std::string path;
};
