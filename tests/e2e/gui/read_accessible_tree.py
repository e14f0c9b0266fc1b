#!/usr/bin/python3
"""Reads a program's window through AT-SPI as a screen reader does.

Usage: read_accessible_tree.py APPLICATION WINDOW TAB... [--menu COMBO]

Finds the application and its window by name, then for each tab: presses it through its Press
action, waits until the tab is selected and prints the window's shown tree as one JSON line
{"page": TAB, "nodes": [{"role", "name", "states", "actions"}, ...]}. With --menu, then opens the
drop-down COMBO of the last page through its ShowMenu action and prints its open menu the same
way, as {"menu": COMBO, "nodes": [...]}. Exits 2 with a message when the application, the
window, a tab or the menu does not show up in time.
"""
import json
import sys
import time

import pyatspi


def wait_for(condition, timeout):
    """The condition's first true value within the timeout (seconds), polled; None after it."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def children(node):
    try:
        return [child for child in node if child is not None]
    except Exception:  # a node that went away while being read
        return []


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in children(desktop) if app.name == name), None)


def find_child(node, name):
    return next((child for child in children(node) if child.name == name), None)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def shown_tree(node, nodes, depth=0):
    if depth > 12:
        fail("the tree is too deep under " + node.name)
    for child in children(node):
        states = child.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            continue
        nodes.append({
            "role": child.getRoleName(),
            "name": child.name,
            "states": [pyatspi.stateToString(state) for state in states.getStates()],
            "actions": actions(child),
        })
        shown_tree(child, nodes, depth + 1)
    return nodes


def find_node(window, role, name):
    return next((node for node in walk(window)
                 if node.getRole() == role and node.name == name), None)


def do_action(node, name):
    action = node.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index(name))


def open_menu(combo):
    return next((child for child in children(combo) if child.getRole() == pyatspi.ROLE_POPUP_MENU
                 and child.getState().contains(pyatspi.STATE_SHOWING)), None)


def walk(node):
    for child in children(node):
        yield child
        yield from walk(child)


def main():
    args = sys.argv[1:]
    menu = None
    if "--menu" in args:
        menu = args[args.index("--menu") + 1]
        args = args[:args.index("--menu")]
    application, window_name, tabs = args[0], args[1], args[2:]
    app = wait_for(lambda: find_application(application), 30)
    if app is None:
        fail("no application " + application + " on the accessibility bus")
    window = wait_for(lambda: find_child(app, window_name), 10)
    if window is None:
        fail("no window " + window_name)
    for name in tabs:
        tab = wait_for(lambda: find_node(window, pyatspi.ROLE_PAGE_TAB, name), 10)
        if tab is None:
            fail("no page tab " + name)
        do_action(tab, "Press")
        if not wait_for(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), 10):
            fail("the tab " + name + " was pressed but not selected")
        print(json.dumps({"page": name, "nodes": shown_tree(window, [])}), flush=True)
    if menu is not None:
        combo = find_node(window, pyatspi.ROLE_COMBO_BOX, menu)
        if combo is None:
            fail("no drop-down " + menu)
        do_action(combo, "ShowMenu")
        shown = wait_for(lambda: open_menu(combo), 10)
        if shown is None:
            fail("the drop-down " + menu + " shows no menu")
        print(json.dumps({"menu": menu, "nodes": shown_tree(combo, [])}), flush=True)


main()
