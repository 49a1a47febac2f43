#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "matrix_routines.h"

TEST(DivideVectorByScalar, MultipliesByTheReciprocal)
{
   double v[] = {49.0, 98.0, -7.0, 5.0};
   Divide_Vector_by_Scalar(v, 49.0, 3);
   EXPECT_EQ(v[0], 0.9999999999999999);
   EXPECT_EQ(v[1], 1.9999999999999998);
   EXPECT_EQ(v[2], -7.0 * (1.0 / 49.0));
   EXPECT_EQ(v[3], 5.0);
}
