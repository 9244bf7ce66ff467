#!/usr/bin/env bash
echo "e2e: not yet"; exit 0
