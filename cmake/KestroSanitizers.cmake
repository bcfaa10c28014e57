if(KESTRO_FUZZ)
  # Fuzzing (clang): every library is built with libFuzzer's coverage and with ASan and UBSan, so
  # a fuzzer is guided by, and checks, the readers it calls, not only its own entry point.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KESTRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
