#!/usr/bin/python3
"""Prints every object an application shows screen readers over AT-SPI, one a line, as
"role|name", asked for directly (as a screen reader would), not through one.
usage: atspi_tree.py APPLICATION_NAME"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    print(f"{node.get_role_name()}|{node.get_name()}")
    for index in range(node.get_child_count()):
        walk(node.get_child_at_index(index), depth + 1)


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == sys.argv[1]:
        walk(application)
