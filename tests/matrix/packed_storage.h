// Test helper: the packed forms of a full row-major symmetric matrix.
#ifndef TESTS_MATRIX_PACKED_STORAGE_H
#define TESTS_MATRIX_PACKED_STORAGE_H

#include <vector>

// Row i of the upper form holds a[i][i..n-1], row i of the lower form a[i][0..i].
inline std::vector<double> Packed_Upper(const std::vector<double> &full, int n)
{
   std::vector<double> packed;
   for (int i = 0; i < n; i++)
      for (int j = i; j < n; j++) packed.push_back(full[i * n + j]);
   return packed;
}

inline std::vector<double> Packed_Lower(const std::vector<double> &full, int n)
{
   std::vector<double> packed;
   for (int i = 0; i < n; i++)
      for (int j = 0; j <= i; j++) packed.push_back(full[i * n + j]);
   return packed;
}

inline std::vector<double> Full_Storage(const std::vector<double> &full, int) { return full; }

// The three storages that the symmetric routines select with their storage
// argument, each with the packing that turns a full matrix into it.
struct Storage {
   const char *name;
   int selector;
   std::vector<double> (*pack)(const std::vector<double> &, int);
};

inline const Storage storages[] = {
   {"full", 0, Full_Storage},
   {"packed upper", 1, Packed_Upper},
   {"packed lower", -1, Packed_Lower},
};

#endif
