# The scenarios import the harness by its bare name, from here or from a run in this folder.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
