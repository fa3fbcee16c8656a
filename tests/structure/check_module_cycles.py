#!/usr/bin/env python3
"""Fails when the modules of a source tree include each other in a circle.

    check_module_cycles.py SRC_DIR

A module is a top folder under SRC_DIR; its ui/ subfolder is a module of its
own ("offers/ui"). An edge A -> B is an `#include "B/..."` line in a file of
A. Every cycle found is printed with one include line per step, and the exit
code is 1; without cycles the module order is printed and the exit code is 0.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.cxx')


def module_of(relative):
    parts = relative.split('/')
    if len(parts) < 2:
        return None
    if len(parts) > 2 and parts[1] == 'ui':
        return parts[0] + '/ui'
    return parts[0]


def read_edges(src):
    """{module: {module: 'file:line: #include ...'}} for the first include
    line that makes each edge."""
    edges = {}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, '/')
            source = module_of(relative)
            if source is None:
                continue
            edges.setdefault(source, {})
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = module_of(m.group(1))
                    if target is None or target == source:
                        continue
                    edges[source].setdefault(
                        target, '%s:%d: %s' % (relative, number, line.strip()))
                    edges.setdefault(target, {})
    return edges


def strongly_connected(edges):
    """Tarjan's components with more than one module, each sorted."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def one_cycle(edges, component):
    """A shortest circle through the first module of the component."""
    members = set(component)
    start = component[0]
    paths = {start: [start]}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges[v]):
            if w == start:
                return paths[v] + [start]
            if w in members and w not in paths:
                paths[w] = paths[v] + [w]
                queue.append(w)
    return [start]


def layer_order(edges):
    """Modules from the lowest layer up (only meaningful without cycles)."""
    done = []
    left = set(edges)
    while left:
        ready = sorted(m for m in left if not (set(edges[m]) & left))
        if not ready:
            break
        done.extend(ready)
        left -= set(ready)
    return done


def main(argv):
    if len(argv) != 1 or not os.path.isdir(argv[0]):
        print(__doc__)
        return 2
    edges = read_edges(argv[0])
    components = strongly_connected(edges)
    if not components:
        print('no module cycles; modules from the lowest layer up:')
        print('  ' + ', '.join(layer_order(edges)))
        return 0
    for component in components:
        cycle = one_cycle(edges, component)
        print('module cycle: ' + ' -> '.join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            print('  ' + edges[a][b])
        if len(component) > len(cycle) - 1:
            print('  (modules caught in the same circle: %s)' % ', '.join(component))
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
