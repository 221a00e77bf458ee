// libFuzzer target: any bytes as a QA script must be accepted or reported by
// the line checker, never crash it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/qa_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  busway::check_qa_script_text(text, "fuzz.qa");
  return 0;
}
