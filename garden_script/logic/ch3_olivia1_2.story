function RunScript()
	WalkToPoint("olivia", {x = "1870", y = "3926", speed = "170"})
	RemoveBird("olivia")
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
