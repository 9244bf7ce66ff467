"""The translation catalogue is current: lupdate run over the sources as
`./dev.sh translations` runs it changes nothing in translations/quillory_en.ts, and
every text in it has its English.

Usage: check_catalogue.py <source folder> <lupdate> <lupdate option>...
Exits non-zero when a text is missing, left over or untranslated.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def messages(path):
    found = {}
    for message in ElementTree.parse(path).getroot().iter("message"):
        translation = message.find("translation")
        forms = translation.findall("numerusform")
        texts = [form.text for form in forms] if forms else [translation.text]
        found[message.findtext("source")] = (translation.get("type"), texts)
    return found


def main():
    source, lupdate, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    committed = os.path.join(source, "translations", "quillory_en.ts")
    problems = []
    with tempfile.TemporaryDirectory(prefix="quillory-ts-") as scratch:
        current = os.path.join(scratch, "quillory_en.ts")
        shutil.copyfile(committed, current)
        subprocess.run([lupdate, *options, "src", "-ts", current], cwd=source, check=True,
                       capture_output=True, timeout=120)
        before, after = messages(committed), messages(current)
    for text in sorted(set(after) - set(before)):
        problems.append(f"marked in the code, missing from the catalogue: {text!r}")
    for text in sorted(set(before) - set(after)):
        problems.append(f"in the catalogue, marked nowhere: {text!r}")
    for text, (kind, translations) in sorted(before.items()):
        if kind is not None or not all(translations):
            problems.append(f"no English for {text!r}")
    for problem in problems:
        print("FAIL " + problem)
    if problems:
        print("Run ./dev.sh translations, then write the English of each new text in translations/quillory_en.ts.")
        return 1
    print(f"ok   {len(before)} texts, each with its English")
    return 0


if __name__ == "__main__":
    sys.exit(main())
