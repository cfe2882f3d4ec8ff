// HandlerRegistry: element name to element handler, shared by every formatter of the process.
// The table (kBindings in HandlerRegistry.cpp) is the report's vocabulary, and nothing but data:
// names not in it are skipped without a word, and no handler is registered anywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "ElementHandler.h"

class HandlerRegistry {
public:
  static HandlerRegistry &Instance();

  // Fills the table on the first call of the process; later calls change nothing. Safe to
  // call from several threads at once.
  void RegisterOnce();

  // The handler bound to `name` (exact bytes, case-sensitive), or null.
  ElementHandler Find(std::string_view name) const;
  size_t Size() const { return m_handlers.size(); }
  // How many times the table has been filled in this process: once, after the first
  // formatter.
  int FillCount() const { return m_fillCount; }

private:
  // h = h * 5 + c over the bytes, each taken as a signed char.
  struct NameHash {
    size_t operator()(std::string_view name) const {
      uint64_t h = 0;
      for (char c : name)
        h = h * 5 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
      return static_cast<size_t>(h);
    }
  };

  HandlerRegistry();
  void Fill();

  // Keys view the names of the static table, which live as long as the process.
  std::unordered_map<std::string_view, ElementHandler, NameHash> m_handlers;
  int m_fillCount = 0;
};
