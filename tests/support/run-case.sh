#!/bin/sh
# CTest's launcher for the GoogleTest programs that need a display or a session of their
# own: runs PROGRAM with its arguments through WRAPPER, which provides them. Listing the
# cases (CTest's discovery, --gtest_list_tests) needs neither and runs PROGRAM alone, so the
# list of cases is the same whether the wrapper's tools are there or not.
#   run-case.sh WRAPPER PROGRAM ARGUMENT...
wrapper=$1
program=$2
shift 2
for argument in "$@"; do
	if [ "$argument" = --gtest_list_tests ]; then
		exec "$program" "$@"
	fi
done
exec "$wrapper" "$program" "$@"
