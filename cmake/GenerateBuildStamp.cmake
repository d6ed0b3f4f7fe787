# Writes the source file that fixes the program's build stamp (run at every build).
# One reading of the clock, so that date and time belong to the same moment.
string(TIMESTAMP moment "%Y%m%d;%H;%M;%S")
list(GET moment 0 build_date)
list(GET moment 1 hours)
list(GET moment 2 minutes)
list(GET moment 3 seconds)
math(EXPR build_date "${build_date}")
math(EXPR build_time "${hours} * 3600 + ${minutes} * 60 + ${seconds}")
file(WRITE "${OUT}.tmp"
    "#include \"core/BuildStamp.h\"\n\n"
    "BuildStamp programBuildStamp()\n{\n    return {${build_date}, ${build_time}};\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
