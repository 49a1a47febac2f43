#include <gtest/gtest.h>

#include <math.h>

#include "matrix_routines.h"

TEST(VectorL2Norm, SmallExactValues)
{
   const double v[] = {3.0, -4.0, 12.0};
   EXPECT_EQ(Vector_L2_Norm(v, 2), 5.0);
   EXPECT_EQ(Vector_L2_Norm(v, 3), 13.0);
   EXPECT_EQ(Vector_L2_Norm(v, 0), 0.0);
   EXPECT_EQ(Vector_L2_Norm(nullptr, -1), 0.0);
}
