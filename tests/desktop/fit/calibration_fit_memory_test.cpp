// Every array of the fit comes from new[]. This program replaces new[] with
// one that counts the live arrays and can be told to fail, to show that a run
// short of memory reports it, holds only what its members hold, and leaves
// the next run unharmed.
#include <stdlib.h>

#include <new>

#include <gtest/gtest.h>

#include "calibration_fit.h"
#include "fit_test_support.h"

namespace {

long g_liveArrays = 0;
long g_arrayNews = 0;
long g_failingNew = -1;  // the index of the new[] that fails; -1 for none

}  // namespace

void *operator new[](std::size_t size)
{
   if (g_arrayNews++ == g_failingNew) throw std::bad_alloc();
   void *p = malloc(size == 0 ? 1 : size);
   if (p == nullptr) throw std::bad_alloc();
   ++g_liveArrays;
   return p;
}

void operator delete[](void *p) noexcept
{
   if (p == nullptr) return;
   --g_liveArrays;
   free(p);
}

void operator delete[](void *p, std::size_t) noexcept { operator delete[](p); }

namespace {

const std::string kFile = "1 0 0\n-1 0 0\n0 1 0\n0 -1 0\n0 0 1\n0 0 -1\n"
                          "0.6 0.8 0\n0 0.6 0.8\n0.8 0 0.6\n-0.6 -0.8 0\n0 -0.6 -0.8\n";

TEST(CalibrationFitMemory, RunsHoldTheArraysOfOneFit)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kFile);
   const long before = g_liveArrays;
   CalibrationWorkArrays arrays;
   for (int run = 0; run < 3; run++) {
      RecordingView view;
      RunCalibration(arrays, "48", path, view);
      EXPECT_EQ(view.writes.size(), 21u);
      EXPECT_EQ(g_liveArrays - before, CalibrationWorkArrays::kWorkArrayCount)
         << "after run " << run;
   }
   arrays.ReleaseWorkArrays();
   EXPECT_EQ(g_liveArrays, before);
}

TEST(CalibrationFitMemory, EveryFailedAllocationIsReported)
{
   TempDir dir;
   const std::string path = dir.Write("raw.txt", kFile);
   CalibrationWorkArrays arrays;
   RecordingView reference;
   const long start = g_arrayNews;
   RunCalibration(arrays, "48", path, reference);
   const long newsPerRun = g_arrayNews - start;
   arrays.ReleaseWorkArrays();

   for (long failing = 0; failing < newsPerRun; failing++) {
      const long before = g_liveArrays;
      RecordingView view;
      g_failingNew = g_arrayNews + failing;
      RunCalibration(arrays, "48", path, view);
      g_failingNew = -1;
      EXPECT_EQ(view.messages, std::vector<std::string>{"Out of memory."}) << failing;
      // Either nothing was shown, or only b, which comes first.
      EXPECT_TRUE(view.writes.empty() || view.writes == std::vector<int>({0, 1, 2})) << failing;
      // Whatever stays allocated is held by a member.
      EXPECT_EQ(g_liveArrays - before, arrays.HeldWorkArrays()) << failing;

      RecordingView next;
      RunCalibration(arrays, "48", path, next);
      EXPECT_EQ(next.texts, reference.texts) << failing;
      arrays.ReleaseWorkArrays();
      EXPECT_EQ(g_liveArrays, before) << failing;
   }
}

TEST(CalibrationFitMemory, UnfittableRunHoldsOnlyWhatItsMembersHold)
{
   TempDir dir;
   const std::string good = dir.Write("raw.txt", kFile);
   const std::string ring = dir.Write("ring.txt", "48 0 7\n0 48 7\n-48 0 7\n0 -48 7\n"
                                                 "33.9411 33.9411 7\n-33.9411 33.9411 7\n"
                                                 "33.9411 -33.9411 7\n-33.9411 -33.9411 7\n"
                                                 "24 41.5692 7\n-24 -41.5692 7\n");
   const long before = g_liveArrays;
   CalibrationWorkArrays arrays;
   RecordingView reference;
   RunCalibration(arrays, "48", good, reference);
   for (int run = 0; run < 2; run++) {
      RecordingView view;
      RunCalibration(arrays, "48", ring, view);
      EXPECT_EQ(view.messages,
                std::vector<std::string>{RefusalMessage(Refusal::kNoThickerThanNoise)});
      EXPECT_EQ(g_liveArrays - before, arrays.HeldWorkArrays());
   }
   RecordingView next;
   RunCalibration(arrays, "48", good, next);
   EXPECT_EQ(next.texts, reference.texts);
   EXPECT_EQ(g_liveArrays - before, CalibrationWorkArrays::kWorkArrayCount);
   arrays.ReleaseWorkArrays();
   EXPECT_EQ(g_liveArrays, before);
}

}  // namespace
