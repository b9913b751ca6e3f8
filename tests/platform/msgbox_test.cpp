// Message boxes on the headless back end: the text is printed, the answer is
// the one the test set when the box has that button.
#include "platform/win/pf_msgbox.h"
#include "window_fixture.h"

#include <string>

namespace {

struct BoxCase {
  const char* name;
  uint32_t kind;
  int set, answer;
};

const BoxCase kBoxes[] = {
    {"OkByDefault", MB_OK, 0, IDOK},
    {"OkHasNoCancel", MB_OK, IDCANCEL, IDOK},
    {"OkCancelByDefault", MB_OKCANCEL, 0, IDOK},
    {"OkCancelCancelled", MB_OKCANCEL, IDCANCEL, IDCANCEL},
    {"YesNoByDefault", MB_YESNO, 0, IDYES},
    {"YesNoNo", MB_YESNO, IDNO, IDNO},
    {"YesNoHasNoCancel", MB_YESNO, IDCANCEL, IDYES},
    {"UnknownKindIsOk", 0x42, IDNO, IDOK},
};

class PfMessageBox : public ::testing::TestWithParam<BoxCase> {
 protected:
  void TearDown() override { pfHeadlessSetMessageBoxAnswer(0); }
  WindowSystem ws_;
};

TEST_P(PfMessageBox, PrintsAndAnswers) {
  pfHeadlessSetMessageBoxAnswer(GetParam().set);
  ::testing::internal::CaptureStderr();
  int answer = pfMessageBox(0, "The application was improperly launched", "Failure", GetParam().kind);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failure: The application was improperly launched\n");
  EXPECT_EQ(answer, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PfMessageBox, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
