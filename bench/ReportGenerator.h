// Writes synthetic timing reports of a chosen size: a header, then repeated constraints, each a
// banner and a path report of constrained paths with delay tables, then the footer. Every name
// is invented; the shape is that of a real report, so the whole formatter is exercised.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ReportGenerator {
public:
  // Paths per constraint and delay rows per path.
  ReportGenerator(int pathsPerConstraint = 8, int rowsPerPath = 12)
      : m_pathsPerConstraint(pathsPerConstraint), m_rowsPerPath(rowsPerPath) {}

  // Writes a report of at least targetBytes to out; returns the bytes written.
  uint64_t Write(std::FILE *out, uint64_t targetBytes) const;
  // The same into a string (for in-memory benchmarks).
  std::string Make(uint64_t targetBytes) const;

private:
  std::string Header() const;
  std::string Constraint(uint64_t index) const;
  std::string Footer() const;

  int m_pathsPerConstraint;
  int m_rowsPerPath;
};
