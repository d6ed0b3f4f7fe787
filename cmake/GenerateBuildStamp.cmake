# Writes the source file that fixes the program's build stamp (run at every build).
string(TIMESTAMP build_date "%Y%m%d")
string(TIMESTAMP hours "%H")
string(TIMESTAMP minutes "%M")
string(TIMESTAMP seconds "%S")
math(EXPR build_date "${build_date}")
math(EXPR build_time "${hours} * 3600 + ${minutes} * 60 + ${seconds}")
file(WRITE "${OUT}.tmp"
    "#include \"core/BuildStamp.h\"\n\n"
    "BuildStamp programBuildStamp()\n{\n    return {${build_date}, ${build_time}};\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
