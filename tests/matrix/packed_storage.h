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

#endif
