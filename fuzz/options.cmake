# libFuzzer targets (fuzz/), built with clang: everything is compiled with
# coverage for the fuzzer and with AddressSanitizer and UndefinedBehaviorSanitizer.
option(GUIKIT_FUZZ "Build the libFuzzer targets of fuzz/ (needs clang)" OFF)
if(GUIKIT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
