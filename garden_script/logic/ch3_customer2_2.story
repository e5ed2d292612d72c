function RunScript()
	WalkToPoint("customer2", {x = "1840", y = "3962", speed = "170"})
	RemoveBird("customer2")
	Wait("reza", {delay = "0.1"})
	AddLastAction()
end
