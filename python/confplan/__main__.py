"""python -m confplan ARGS: the confplan program itself, with its exit status."""
import os
import sys

from confplan._program import program


def main() -> None:
    path = program()
    os.execv(path, [path] + sys.argv[1:])


if __name__ == "__main__":
    main()
