function RunScript()
	WalkToPoint("olivia", {x = "3440", y = "3114", speed = "170"})
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
