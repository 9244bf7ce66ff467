"""The layers of src/ as docs/design.md draws them: every include of ours points down to a
folder the including folder may use, the folders that speak no Qt reach no Qt header
through ours, and no unit reaches itself through any chain of includes. The compiler
cannot tell (every target sees all of src/), so this reads the includes.

A unit is a file pair by stem (Form.h and Form.cpp); a loop is a unit whose files include
a header of another unit whose files reach, through any chain, a header of the first."""
import collections
import pathlib
import re
import sys

# Which folders each folder may include, besides itself.
MAY_USE = {
    "app": {"main_window", "frame", "platform/forms", "platform/fontlist", "platform/fonts"},
    "main_window": {"platform/forms", "platform/fontlist"},
    "frame": {"platform/forms", "platform/win32"},
    "platform/fontlist": {"platform/forms", "platform/widgets", "platform/desktop", "platform/fonts"},
    "platform/forms": {"platform/widgets", "platform/desktop", "platform/fonts", "platform/win32"},
    "platform/widgets": {"platform/fonts"},
    "platform/desktop": {"platform/fonts"},
    "platform/fonts": set(),
    "platform/win32": set(),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[^>]*)>', re.M)
NO_QT = {"main_window", "frame"}


def folder_of(path):
    parts = pathlib.PurePosixPath(path).parts
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def unit_of(path):
    return path.rsplit(".", 1)[0]


def read(src):
    """Each file's includes of ours and its Qt includes, by path under src/."""
    ours, qt = {}, {}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        name = file.relative_to(src).as_posix()
        text = file.read_text(encoding="utf-8")
        ours[name] = sorted(t for t in INCLUDE.findall(text) if (src / t).exists())
        qt[name] = QT_INCLUDE.findall(text)
    return ours, qt


def layer_problems(ours):
    problems = []
    for name, targets in ours.items():
        mine = folder_of(name)
        for target in targets:
            theirs = folder_of(target)
            if theirs != mine and theirs not in MAY_USE.get(mine, set()):
                problems.append(f"{name}: includes {target} ({mine} may not use {theirs})")
    return problems


def qt_chain(name, ours, qt):
    """The shortest chain of our includes from `name` to a file that includes a Qt
    header, ending with that header; None when there is none."""
    came_from = {name: None}
    queue = collections.deque([name])
    while queue:
        file = queue.popleft()
        if qt.get(file):
            chain = [f"<{qt[file][0]}>"]
            while file is not None:
                chain.append(file)
                file = came_from[file]
            return list(reversed(chain))
        for target in ours.get(file, ()):
            if target not in came_from:
                came_from[target] = file
                queue.append(target)
    return None


def qt_problems(ours, qt):
    problems = []
    for name in ours:
        if folder_of(name) in NO_QT:
            chain = qt_chain(name, ours, qt)
            if chain:
                problems.append(f"{name}: reaches a Qt header: " + " -> ".join(chain))
    return problems


def unit_graph(ours):
    """unit -> {unit it includes a header of: (including file, included header)}."""
    graph = collections.defaultdict(dict)
    for name, targets in ours.items():
        unit = unit_of(name)
        graph.setdefault(unit, {})
        for target in targets:
            if unit_of(target) != unit:
                graph[unit].setdefault(unit_of(target), (name, target))
    return graph


def strongly_connected(graph):
    """Tarjan's components of the unit graph with more than one unit, each sorted."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(start):
        # Iterative, so that a long chain of includes cannot reach Python's recursion limit.
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter[0]
                    counter[0] += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[unit] = min(low[unit], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def shortest_loop(graph, component):
    """The shortest chain from the component's first unit back to it, inside the component."""
    start, members = component[0], set(component)
    came_from = {start: None}
    queue = collections.deque([start])
    while queue:
        unit = queue.popleft()
        for successor in sorted(graph[unit]):
            if successor not in members:
                continue
            if successor == start:
                steps = [(unit, successor)]
                while came_from[unit] is not None:
                    steps.append((came_from[unit], unit))
                    unit = came_from[unit]
                return list(reversed(steps))
            if successor not in came_from:
                came_from[successor] = unit
                queue.append(successor)
    return []


def loop_problems(ours):
    graph = unit_graph(ours)
    problems = []
    for component in strongly_connected(graph):
        chain = "; ".join(f"{graph[a][b][0]} includes {graph[a][b][1]}" for a, b in shortest_loop(graph, component))
        problems.append(f"include loop between {', '.join(component)}: {chain}")
    return problems


def main():
    ours, qt = read(pathlib.Path(sys.argv[1]))
    problems = layer_problems(ours) + qt_problems(ours, qt) + loop_problems(ours)
    for p in problems:
        print("FAIL", p)
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
