# Run as a script: writes OUTPUT, a C++ source defining
#   const char *NAME() returning the text of INPUT.
file(READ ${INPUT} text)
set(delimiter "zeprasql")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\nconst char *${NAME}()\n{\n    return R\"${delimiter}(${text})${delimiter}\";\n}\n")
